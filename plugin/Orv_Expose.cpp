#include "plugin/Orv_Expose.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/global_block.h"

namespace {

template <typename Text>
std::size_t literalLength(const std::vector<Text>& items) {
  const std::size_t count = items.size();
  std::size_t length = 2 + (count > 0 ? count - 1 : 0);
  for (std::size_t i = 0; i < count; ++i) length += items[i].size() + 2;
  return length;
}

// Copies the n bytes at from to out, and gives out + n. Most items are some
// tens of bytes: those of 8 to 32 are copied as words that may overlap,
// which never reach outside either range, with no call per item.
char* copyItem(char* out, const char* from, std::size_t n) {
  if (n < 8 || n > 32) {
    if (n > 0) std::memcpy(out, from, n);
    return out + n;
  }
  std::uint64_t first;
  std::uint64_t last;
  std::memcpy(&first, from, 8);
  std::memcpy(&last, from + n - 8, 8);
  if (n > 16) {
    std::uint64_t second;
    std::uint64_t beforeLast;
    std::memcpy(&second, from + 8, 8);
    std::memcpy(&beforeLast, from + n - 16, 8);
    std::memcpy(out + 8, &second, 8);
    std::memcpy(out + n - 16, &beforeLast, 8);
  }
  std::memcpy(out, &first, 8);
  std::memcpy(out + n - 8, &last, 8);
  return out + n;
}

// Writes the literal of literalLength(items) bytes at out, with no check of
// room per piece.
template <typename Text>
void writeListLiteral(const std::vector<Text>& items, char separator, char* out) {
  const std::size_t count = items.size();
  *out++ = '[';
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) *out++ = separator;
    *out++ = '"';
    out = copyItem(out, items[i].data(), items[i].size());
    *out++ = '"';
  }
  *out = ']';
}

template <typename Text>
std::string buildListLiteral(const std::vector<Text>& items, char separator) {
  std::string literal(literalLength(items), '\0');
  writeListLiteral(items, separator, &literal[0]);
  return literal;
}

char readLocaleListSeparator() {
  char buffer[2] = {0, 0};
  const int answer = GetLocaleInfoA(GetThreadLocale(), LOCALE_SLIST, buffer, sizeof buffer);
  return ChooseListSeparator(answer, buffer);
}

}  // namespace

// A dynamic initialiser, so it runs while the library loads and before any
// script function can be called.
const char LocaleListSeparator = readLocaleListSeparator();

char ChooseListSeparator(int answer, const char (&buffer)[2]) {
  if (answer > 0 && buffer[0] != '\0') return buffer[0];
  return ',';
}

std::string BuildListLiteral(const std::vector<std::string_view>& items, char separator) {
  return buildListLiteral(items, separator);
}

HGLOBAL StringToHostHandle(std::string_view text) noexcept {
  const HGLOBAL block =
      inisections::AllocateGlobalBlock(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
  if (block == nullptr) return nullptr;
  auto* bytes = static_cast<char*>(inisections::LockGlobalBlock(block));
  if (bytes == nullptr) {
    inisections::FreeGlobalBlock(block);
    return nullptr;
  }
  // The block is zeroed, so copying up to the first zero byte leaves the
  // terminator and everything behind it zero.
  const std::size_t zero = text.find('\0');
  const std::size_t copied = zero == std::string_view::npos ? text.size() : zero;
  std::memcpy(bytes, text.data(), copied);
  // Unlock answers FALSE once the lock count reaches zero; that is success.
  GlobalUnlock(block);
  return block;
}

HGLOBAL ListToHostHandle(const std::vector<std::string_view>& items, char separator) noexcept {
  const std::size_t length = literalLength(items);
  // The same moveable, zeroed block of exactly the text's size and a zero
  // byte that StringToHostHandle makes; every byte is then written.
  const HGLOBAL block = inisections::AllocateGlobalBlock(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 1);
  if (block == nullptr) return nullptr;
  auto* bytes = static_cast<char*>(inisections::LockGlobalBlock(block));
  if (bytes == nullptr) {
    inisections::FreeGlobalBlock(block);
    return nullptr;
  }
  writeListLiteral(items, separator, bytes);
  bytes[length] = '\0';
  // As StringToHostHandle stores a text: nothing but zeros from its first
  // zero byte on. One scan of the block costs less than one per item.
  if (auto* zero = static_cast<char*>(std::memchr(bytes, '\0', length)))
    std::memset(zero, 0, static_cast<std::size_t>(bytes + length - zero));
  GlobalUnlock(block);
  return block;
}
