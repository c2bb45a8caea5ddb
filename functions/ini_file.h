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

  // Every read below asks the service only what it can take (see
  // request_limits.h). A file name it cannot take reads as a file that
  // cannot be opened, a section name as a section no file has, and a key
  // name as a key that is not found; none of them reaches the service.

  // ReadSections and ReadSectionValues may leave in target views of the
  // file's content, which this object holds: read target's lines before
  // this object ends.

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
  void readNameList(const std::string* section, TStringList& target);
  bool mayAsk(const std::string* section, const std::string* key);

  std::unique_ptr<inisections::ProfileSource> FSource;
  // Whether the file name may go to the service; worked out at the first read.
  enum class TFileName { Unchecked, Askable, Refused } FFileName = TFileName::Unchecked;
  // Reused for every value request of the object.
  std::string FValueBuffer;
};
