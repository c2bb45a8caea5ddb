// Files that are not ordinary INI files: every call answers promptly with a
// list (usually "[]"), never a crash, a hang or a huge allocation.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "functions/exports.h"
#include "platform/posix_profile_file.h"
#include "reader/reader_limits.h"
#include "testing/fault_injection.h"
#include "tests/support/library_calls.h"
#include "tests/support/result_block.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
// A null answer fails here too, and the size test keeps front and back off an empty string.
bool isList(const std::optional<std::string>& text) {
  return text && text->size() >= 2 && text->front() == '[' && text->back() == ']';
}

// Each test gets its directory made before it and removed with its contents after it, even when an
// assertion ends the test early. The process id in the name keeps parallel runs apart.
class HostileFiles : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() / ("inisections-hostile-" + std::to_string(getpid()));
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }
  std::string path(const char* name) const { return (directory_ / name).string(); }

  fs::path directory_;
};

TEST_F(HostileFiles, FilesThatAreNotRegularReadAsEmpty) {
  const std::string fifo = path("pipe.ini");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // no writer ever comes
  // Each of these would trap a plain read to the end: a blocking open of the pipe waits for a
  // writer, and the zero and random devices have no end. A reader that falls for one shows as a
  // hang here, not as a wrong answer.
  for (const std::string& file : {fifo, directory_.string(), std::string("/dev/zero"),
                                  std::string("/dev/urandom"), std::string("/dev/null")}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(SectionNames(file), "[]");
    EXPECT_EQ(SectionValues(file, "s"), "[]");
  }
}

// A pipe that already holds a whole file, named as /dev/fd/N: it is still
// no regular file, and reads as empty, which an empty FIFO cannot show.
TEST_F(HostileFiles, APipeThatHoldsAFileReadsAsEmpty) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string text = "[s]\r\nk=v\r\n";
  ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(ends[1]);
  const std::string file = "/dev/fd/" + std::to_string(ends[0]);
  EXPECT_EQ(SectionNames(file), "[]");
  EXPECT_EQ(SectionValues(file, "s"), "[]");
  ::close(ends[0]);
}

// Sparse files, nearly all holes, around the largest the reader takes
// (256 MiB) and far above it.
TEST_F(HostileFiles, FilesAboveTheSizeLimitReadAsEmpty) {
  // The shift is done in off_t and gives 268435456 bytes.
  constexpr off_t kLimit = off_t{256} << 20;
  const struct {
    const char* name;
    off_t bytes;
    bool read;
  } kCases[] = {
      {"one byte under", kLimit - 1, true},
      {"at the limit", kLimit, true},
      {"one byte over", kLimit + 1, false},
      {"1 GB", off_t{1} << 30, false},
  };
  const std::string sparse = path("sparse.ini");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // O_TRUNC drops the previous row's bytes, so each row starts from an empty file. The header
    // takes 14 bytes, and ftruncate then extends the file to the row's size with a hole that reads
    // as zero bytes.
    const int fd = ::open(sparse.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    const std::string header = "[first]\r\nk=v\r\n";
    ASSERT_EQ(::write(fd, header.data(), header.size()), static_cast<ssize_t>(header.size()));
    ASSERT_EQ(::ftruncate(fd, c.bytes), 0);
    ::close(fd);
    EXPECT_EQ(SectionNames(sparse), c.read ? "[\"first\"]" : "[]");
  }
  // The file still has the last row's 1 GB, so its key is not listed although the header holds
  // one.
  EXPECT_EQ(SectionValues(sparse, "first"), "[]");
}

// A file that holds more than the limit is refused however large it was when
// the read began: fstat's size is only what the read expects. Rows on both
// sides of the limit, with the file as large as expected, grown since or
// shrunk.
TEST_F(HostileFiles, ReadPastTheLimitIsRefusedEvenIfTheFileGrew) {
  constexpr std::size_t kLimit = 10000;
  struct Case {
    const char* name;
    std::size_t bytes;     // what the file holds when it is read
    std::size_t expected;  // what fstat said before
    bool taken;
  };
  const Case cases[] = {
      {"at the limit, as expected", kLimit, kLimit, true},
      {"one over, grown by one", kLimit + 1, kLimit, false},
      {"at the limit, grown from empty", kLimit, 0, true},
      {"one over, grown from empty", kLimit + 1, 0, false},
      {"one under, grown from a little", kLimit - 1, 100, true},
      {"far over, grown from a little", 3 * kLimit, 100, false},
      {"shrunk below what was expected", 5000, kLimit, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string content(c.bytes, 'x');
    // Every seventh byte is marked with its position modulo 251, a pattern that repeats only after
    // 1757 bytes. A piece lost, doubled or put in the wrong place while the buffer grows would
    // therefore show in the comparison below.
    for (std::size_t i = 0; i < content.size(); i += 7) content[i] = static_cast<char>(i % 251);
    const TempFile file(content);
    const int fd = ::open(file.path().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    inisections::profile::FileBytes bytes;
    // The expected size and the limit are separate arguments: the row with 30000 bytes expects
    // only 100 and must be refused for what it holds.
    const bool taken = inisections::profile::ReadToEnd(fd, bytes, c.expected, kLimit);
    ::close(fd);
    EXPECT_EQ(taken, c.taken);
    if (c.taken) {
      EXPECT_EQ(std::string(bytes.data.get(), bytes.size), content);
    }
  }
}

TEST_F(HostileFiles, UnreadableFileReadsAsEmpty) {
  // Permission bits do not stop root, so the chmod below would leave the file readable and the
  // test would prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const TempFile ini("[s]\r\nk=v\r\n");
  ASSERT_EQ(chmod(ini.path().c_str(), 0), 0);
  EXPECT_EQ(SectionNames(ini.path()), "[]");
  EXPECT_EQ(SectionValues(ini.path(), "s"), "[]");
}

TEST_F(HostileFiles, HugeButValidFilesAreListedWhole) {
  std::string many;
  many.reserve(12 << 20);
  // The lines take 4 bytes plus the digits of the number, 9888890 bytes in all, which fits the
  // reserved 12 MiB without regrowth.
  for (int i = 0; i < 1000000; ++i) many += "[s" + std::to_string(i) + "]\n";
  const TempFile sections(many);
  // A null answer turns into text that isList rejects, so the test fails cleanly instead of
  // reading an empty optional.
  const std::string listed = SectionNames(sections.path()).value_or("null");
  ASSERT_TRUE(isList(listed));
  EXPECT_EQ(listed.substr(0, 14), "[\"s0\",\"s1\",\"s2");
  EXPECT_EQ(listed.substr(listed.size() - 10), "\"s999999\"]");

  const std::string line(100u << 20, 'x');
  const TempFile oneLine("[s]\nk=" + line);
  const std::string value = SectionValues(oneLine.path(), "s").value_or("null");
  // The six extra bytes are the four of ["k= before the value and the two of "] after it.
  EXPECT_EQ(value.size(), line.size() + 6);
}

TEST_F(HostileFiles, OddNamesGetAnswers) {
  const std::string longName(5000, 'n');
  // None of this is valid UTF-8: a lead byte without its continuation, two bytes UTF-8 does not
  // use, and a sequence cut short. The names must come back byte for byte. The \xFF\xFE pair
  // stands in the middle of the file, where it is no byte-order mark.
  const std::string invalid = "\xC3\x28\xFF\xFE\xE2\x82";
  const TempFile ini("[" + longName + "]\r\n" + longName + "=1\r\n[" + invalid + "]\r\n" + invalid +
                     "=2\r\n");
  EXPECT_EQ(SectionNames(ini.path()), "[\"" + longName + "\",\"" + invalid + "\"]");
  EXPECT_EQ(SectionValues(ini.path(), longName.c_str()), "[\"" + longName + "=1\"]");
  EXPECT_EQ(SectionValues(ini.path(), invalid.c_str()), "[\"" + invalid + "=2\"]");
  // Cut to 200 letters, the name stays under the usual limit of 255 bytes for a file name, so the
  // file is merely missing.
  const std::string missing = path(longName.substr(0, 200).c_str());
  EXPECT_EQ(SectionNames(missing), "[]");
}

// A file rewritten and truncated while calls read it: each answer is a
// list of what was read at that moment.
TEST_F(HostileFiles, FileChangedWhileItIsReadGivesLists) {
  const std::string file = path("changing.ini");
  std::atomic<bool> done{false};
  std::thread writer([&] {
    std::string content;
    for (int i = 0; i < 2000; ++i) content += "[s" + std::to_string(i) + "]\nk=v\n";
    while (!done) {
      FILE* out = std::fopen(file.c_str(), "wb");
      if (out == nullptr) continue;
      std::fwrite(content.data(), 1, content.size(), out);
      std::fclose(out);
      // The content is 22890 bytes, so this leaves 7630. Together with the rewrite and the
      // removal, a call may meet a whole file, a part of one, an empty one or none.
      truncate(file.c_str(), static_cast<off_t>(content.size() / 3));
      std::remove(file.c_str());
    }
  });
  for (int i = 0; i < 300; ++i) {
    // Only the form is checked, because the entries depend on the moment of the read; "[]" is a
    // right answer when the file is gone.
    ASSERT_TRUE(isList(SectionNames(file)));
    ASSERT_TRUE(isList(SectionValues(file, "s1")));
  }
  // The writer loops until it sees this flag, so it must be set before the join, which would
  // otherwise wait forever.
  done = true;
  writer.join();
}

TEST_F(HostileFiles, SectionOfManyKeysIsListedWhole) {
  std::string file = "[s]\n";
  for (int i = 0; i < 100000; ++i)
    file += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  const TempFile ini(file);
  const std::string listed = SectionValues(ini.path(), "s").value_or("null");
  const std::string head = "[\"key0=0\",\"key1=1\",", tail = ",\"key99999=99999\"]";
  // This keeps the subtraction below from wrapping around: a null answer is the 4 letters "null",
  // shorter than the tail. It also shows that there is something between head and tail.
  ASSERT_GT(listed.size(), head.size() + tail.size());
  EXPECT_EQ(listed.substr(0, head.size()), head);
  EXPECT_EQ(listed.substr(listed.size() - tail.size()), tail);
}

// Kept outside the test because recordOpen is a plain function and cannot capture a local; the
// test clears it before use.
std::vector<int> openFlagsSeen;

// Notes the flags and passes the call on, so the reader still gets a real descriptor. No mode is
// passed, which is enough only while the flags do not ask for a file to be created.
int recordOpen(const char* path, int flags) {
  openFlagsSeen.push_back(flags);
  return ::open(path, flags);
}

// The reader opens files for reading only: never for writing, never creating
// or truncating one.
TEST_F(HostileFiles, ReaderOpensReadOnly) {
  const TempFile ini("[s]\r\nk=v\r\n");
  openFlagsSeen.clear();
  // The earlier function is put back after the calls, or later tests in the process would go on
  // recording.
  const auto previous = inisections::profile::SetOpenFunctionForTesting(recordOpen);
  SectionNames(ini.path());
  SectionValues(ini.path(), "s");
  SectionNames(path("missing.ini"));
  inisections::profile::SetOpenFunctionForTesting(previous);
  // One open for each of the three calls, the missing file's included; without this count the loop
  // below would pass on an empty list.
  ASSERT_EQ(openFlagsSeen.size(), 3u);
  for (int flags : openFlagsSeen) {
    // The access mode is a field of several bits, and O_RDONLY is zero on Linux, so it has to be
    // masked out and compared rather than tested as a flag.
    EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
    EXPECT_EQ(flags & (O_CREAT | O_TRUNC | O_APPEND), 0);
  }
  EXPECT_FALSE(fs::exists(path("missing.ini")));
}

}  // namespace
