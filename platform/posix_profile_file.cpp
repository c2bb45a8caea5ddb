#include "platform/posix_profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/test_points.h"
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

}  // namespace

bool ReadToEnd(int fd, FileBytes& bytes, std::size_t expected, std::size_t limit) {
  // The buffer ends one byte past what is expected, and never more than one
  // byte past the limit: the read that finds the end then needs no larger
  // buffer, and a file that holds more than the limit fills it. Its bytes
  // are set only by the reads, never zeroed first.
  const std::size_t ceiling = limit + 1;
  std::size_t room = std::min(expected, limit) + 1;
  std::unique_ptr<char[]> buffer(new char[room]);
  std::size_t used = 0;
  for (;;) {
    if (used == room) {
      if (used == ceiling) return false;
      const std::size_t larger = std::min(ceiling, room + room / 2 + 4096);
      std::unique_ptr<char[]> grown(new char[larger]);
      std::memcpy(grown.get(), buffer.get(), used);
      buffer = std::move(grown);
      room = larger;
    }
    const ssize_t got = ::read(fd, buffer.get() + used, room - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  bytes.data = std::move(buffer);
  bytes.size = used;
  return true;
}

std::shared_ptr<const ParsedProfile> LoadProfileFile(const char* fileName, unsigned codePage) {
  if (test_points::FileLoadFails()) throw std::bad_alloc();
  // O_NONBLOCK keeps open() from waiting for a writer on a FIFO; such a file
  // is refused below anyway.
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  const test_points::OpenFunction replaced = test_points::ReplacedOpen();
  FileDescriptor fd(replaced != nullptr ? replaced(fileName, flags) : ::open(fileName, flags));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ParseProfile(FileBytes{}, codePage);
    return nullptr;
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  if (static_cast<std::uint64_t>(status.st_size) > kMaxProfileFileBytes) return nullptr;
  FileBytes bytes;
  if (!ReadToEnd(fd.get(), bytes, static_cast<std::size_t>(status.st_size), kMaxProfileFileBytes))
    return nullptr;
  return ParseProfile(std::move(bytes), codePage);
}

}  // namespace inisections::profile
