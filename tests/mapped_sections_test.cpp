// Windows answers the sections of win.ini and system.ini that it keeps in
// the registry from there, and cuts such a listing at size - 1, not size - 2.
// The test imports more values than fit the first buffer into the test's own
// Wine prefix and takes them out again afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "functions/exports.h"
#include "functions/tuning.h"
#include "platform/platform.h"
#include "tests/support/library_calls.h"
#include "tests/support/result_block.h"
#include "tests/support/test_files.h"

namespace {

constexpr int kExtraValues = 1500;

std::string valueName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "IniSectionsMapped%04d", i);
  return name;
}

// Runs regedit on a file that sets (or, with "-", deletes) the values.
bool importValues(bool remove) {
  std::string reg = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n";
  for (int i = 0; i < kExtraValues; ++i)
    reg += "\"" + valueName(i) + "\"=" + (remove ? "-" : "\"v" + std::to_string(i) + "\"") + "\r\n";
  const TempFile file(reg, ".reg");
  std::string command = "regedit.exe /S \"" + file.path() + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code == 0;
}

class MappedSections : public testing::Test {
 protected:
  static void SetUpTestSuite() { imported_ = importValues(false); }
  static void TearDownTestSuite() { importValues(true); }
  static bool imported_;
};

bool MappedSections::imported_ = false;

TEST_F(MappedSections, RegistrySectionIsListedWhole) {
  ASSERT_TRUE(imported_) << "regedit could not import the values";
  const std::string listed =
      TakeText(GetSectionValues(&kTestHost, "win.ini", "desktop")).value_or("null");
  // More than the first key-name buffer holds.
  ASSERT_GT(listed.size(), inisections::kNameListBufferBytes);
  int missing = 0;
  for (int i = 0; i < kExtraValues; ++i) {
    const std::string item = "\"" + valueName(i) + "=v" + std::to_string(i) + "\"";
    if (listed.find(item) == std::string::npos) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << kExtraValues << " values";
}

}  // namespace
