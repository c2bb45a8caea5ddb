// No call writes: the file's bytes and time stay, and nothing is created.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "functions/exports.h"
#include "tests/support/library_calls.h"
#include "tests/support/result_block.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Names go into a set, so two listings compare equal whatever order the iterator visits the
// entries in.
std::set<std::string> filesIn(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(ReadOnly, CallsNeverChangeOrCreateFiles) {
  const fs::path directory = fs::temp_directory_path() / "inisections-read-only";
  // A run that ended at the fatal assertion below leaves its folder behind, and old files would
  // get into the listing.
  fs::remove_all(directory);
  fs::create_directories(directory);
  const std::string path = (directory / "settings.ini").string();
  const std::string missing = (directory / "missing.ini").string();
  {
    const std::string bytes = "[a]\r\nx=1\r\n[b]\r\nk=\"v\"\r\n";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  // Read only after fclose, as buffered bytes may reach the file as late as that and move its
  // time.
  const auto time = fs::last_write_time(path);
  const std::string bytes = ReadFileBytes(path);
  const auto before = filesIn(directory);

  for (const std::string& file : {path, missing}) {
    TakeText(GetSectionNames(&kTestHost, file.c_str()));
    // The cast lets the list deduce one element type; a bare nullptr beside string literals would
    // not compile.
    for (const char* section : {"a", "b", "new", "", static_cast<const char*>(nullptr)})
      TakeText(GetSectionValues(&kTestHost, file.c_str(), section));
  }

  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_EQ(fs::last_write_time(path), time);
  // The earlier set holds just settings.ini, so an extra file of any name left in the folder fails
  // here.
  EXPECT_EQ(filesIn(directory), before);
  EXPECT_FALSE(fs::exists(missing));
  fs::remove_all(directory);
}

}  // namespace
