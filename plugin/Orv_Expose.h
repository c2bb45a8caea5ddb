// The form of every answer: a list literal or the error marker, handed to the
// host in a movable global memory block that the host then owns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

inline constexpr std::string_view kErrorMarker = "#Err";

// Fixed while the library loads, from the loading thread's locale; every
// call on every thread uses it until unload.
extern const char LocaleListSeparator;

// The separator a GetLocaleInfoA answer gives: its one character, or the
// comma when the setting is empty or did not fit the two-byte buffer. An
// empty setting would make the zero byte the separator and cut every result
// after its first item.
char ChooseListSeparator(int answer, const char (&buffer)[2]);

// "[" + the items, each in double quotes, joined by the separator + "]".
// Nothing inside an item is escaped. Throws std::bad_alloc only.
std::string BuildListLiteral(const std::vector<std::string_view>& items,
                             char separator = LocaleListSeparator);

// Copies text (up to its first zero byte) and one zero byte into a new,
// unlocked block of text.size() + 1 zeroed bytes. Never throws: any failure
// gives the null handle, and a block obtained before the failure is freed.
HGLOBAL StringToHostHandle(std::string_view text) noexcept;

// The block StringToHostHandle(BuildListLiteral(items, separator)) gives,
// written in place: the literal is never put together elsewhere first, and
// the block is the literal's exact size.
HGLOBAL ListToHostHandle(const std::vector<std::string_view>& items,
                         char separator = LocaleListSeparator) noexcept;
