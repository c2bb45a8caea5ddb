// A note for the person at the terminal when the plug-in answered [] for a
// file: that it does not exist or cannot be read. Only the demo host says
// so; the answer and the exit status stay as the plug-in's contract has
// them. One implementation per platform, each looking where its plug-in
// looks.
#pragma once

#include <optional>
#include <string>

// What keeps the plug-in from reading file, in words ("does not exist"),
// or nullopt when the file can be read.
std::optional<std::string> UnreadableFileNote(const std::string& file);

// That file is larger than the plug-in reads, which then answers as for a
// file it cannot open; nullopt when it is not, or the plug-in has no limit.
std::optional<std::string> OversizeFileNote(const std::string& file);

// Where the plug-in looks for file: on Windows a name without a folder lies
// in the Windows folder.
std::string PluginFilePath(const std::string& file);
