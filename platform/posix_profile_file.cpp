#include "platform/posix_profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/fault_injection.h"
#include "reader/reader_limits.h"

namespace inisections::profile {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads to the end; a file that shrinks while it is read gives what was read.
// A file that grows past the limit while it is read counts as unreadable.
bool readAll(int fd, std::string& bytes, std::size_t expected) {
  // One spare byte: the read that finds the end then needs no larger buffer.
  bytes.resize(expected + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (bytes.size() > kMaxProfileFileBytes) return false;
      bytes.resize(std::min(kMaxProfileFileBytes, bytes.size() + bytes.size() / 2 + 4096));
    }
    const ssize_t got = ::read(fd, &bytes[used], bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  bytes.resize(used);
  return true;
}

int openFile(const char* path, int flags) { return ::open(path, flags); }

OpenFunction openFunction = openFile;

}  // namespace

OpenFunction SetOpenFunctionForTesting(OpenFunction open) {
  const OpenFunction previous = openFunction;
  openFunction = open ? open : openFile;
  return previous;
}

std::shared_ptr<const ParsedProfile> LoadProfileFile(const char* fileName) {
  if (faults::AllocationShouldFail()) throw std::bad_alloc();
  // O_NONBLOCK keeps open() from waiting for a writer on a FIFO; such a file
  // is refused below anyway.
  FileDescriptor fd(openFunction(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ParseProfile({});
    return nullptr;
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  if (static_cast<std::uint64_t>(status.st_size) > kMaxProfileFileBytes) return nullptr;
  std::string bytes;
  if (!readAll(fd.get(), bytes, static_cast<std::size_t>(status.st_size))) return nullptr;
  return ParseProfile(std::move(bytes));
}

}  // namespace inisections::profile
