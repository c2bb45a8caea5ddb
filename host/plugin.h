// The demo host's view of a loaded plug-in: load it, find its functions,
// take a result block (read it, free it). One implementation per platform.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Plugin {
 public:
  virtual ~Plugin() = default;

  // nullptr and a message in error when the file cannot be loaded.
  static std::unique_ptr<Plugin> Load(const std::string& path, std::string& error);
  // The plug-in files the host tries, in order, when none is named: beside
  // itself, as in a build tree, then where the install put the library
  // beside the program's folder.
  static std::vector<std::string> DefaultPaths();

  virtual void* Function(const char* name) = 0;

  // Reads the text of a result block and frees the block, as the script host
  // does; nullopt for the null handle.
  virtual std::optional<std::string> TakeResult(void* handle) = 0;
};
