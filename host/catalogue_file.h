// The catalogue entries stored in a plug-in file, read as data: nothing in
// the file runs. One implementation per platform: the DLL's resources of
// type "DLL_HEADER", the portable library's ".dll_header" section.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class CatalogueFile {
 public:
  virtual ~CatalogueFile() = default;

  // nullptr and, in error, what is wrong with the file when it is no
  // plug-in library at all: missing, a directory or device, not a library
  // of the platform. A library without a readable catalogue opens, and says
  // so through Entry.
  static std::unique_ptr<CatalogueFile> Open(const std::string& path, std::string& error);

  // The bytes of entry id ("#1" for the name list, else a name, compared
  // without regard to case); nullopt and a message in error when the
  // library carries no catalogue, the catalogue is malformed, there is no
  // such entry or it cannot be read.
  virtual std::optional<std::string> Entry(const std::string& id, std::string& error) const = 0;
};

// Entries larger than this are taken as damage, not read.
constexpr std::size_t kMaxCatalogueEntryBytes = std::size_t{64} * 1024;
