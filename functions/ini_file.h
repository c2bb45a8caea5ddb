// One call's reader of one INI file. It holds the file name as the script
// passed it and touches the file only when asked to read.
#pragma once

#include <memory>
#include <string>

#include "functions/string_list.h"
#include "platform/profile_source.h"

class TIniFile {
 public:
  explicit TIniFile(std::string fileName)
      : FSource(inisections::ProfileSource::ForFile(std::move(fileName))) {}

  // The file's section names, in the service's order, into target (emptied
  // first). The list is always complete: a listing that did not fit is asked
  // for again with a larger buffer.
  void ReadSections(TStringList& target);

  // The key names of one section, repeats included, in the service's order.
  void ReadSection(const std::string& section, TStringList& target);

  // One key's value, whole, however long; "" when the key is absent.
  std::string ReadString(const std::string& section, const std::string& key);

  // The section's name=value lines into target through its name/value setter.
  void ReadSectionValues(const std::string& section, TStringList& target);

 private:
  void readNameList(const char* section, TStringList& target);

  std::unique_ptr<inisections::ProfileSource> FSource;
  // Reused for every value request of the object.
  std::string FValueBuffer;
};
