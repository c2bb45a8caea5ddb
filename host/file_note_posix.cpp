/*
 * Asks the file system why the plug-in may have been unable to read a file: stat tells what the
 * name stands for, and a trial open whether this process may read it. The notes are worded to
 * follow the file's name, and no contents are read.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/file_note.h"
#include "reader/reader_limits.h"

std::optional<std::string> UnreadableFileNote(const std::string& file) {
  if (file.empty()) return std::string("is an empty name");
  struct stat status;
  if (stat(file.c_str(), &status) != 0) {
    // ENOTDIR means that a part of the path before the last is no directory, as in "a.ini/b".
    if (errno == ENOENT || errno == ENOTDIR) return std::string("does not exist");
    // The host reads from its one thread.
    return std::string("cannot be read: ") + std::strerror(errno);  // NOLINT(concurrency-mt-unsafe)
  }
  if (S_ISDIR(status.st_mode)) return std::string("is a directory, not a file");
  if (!S_ISREG(status.st_mode))
    return std::string("is not a regular file, which is all the plug-in reads");
  // Non-blocking, in case the file was replaced by a FIFO since.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return std::string("cannot be read: ") + std::strerror(errno);  // NOLINT(concurrency-mt-unsafe)
  close(fd);
  return std::nullopt;
}

std::optional<std::string> OversizeFileNote(const std::string& file) {
  struct stat status;
  // A failed stat gives no note here, as UnreadableFileNote covers it. A file of exactly the limit
  // gives none either.
  if (stat(file.c_str(), &status) != 0 ||
      static_cast<unsigned long long>(status.st_size) <= inisections::profile::kMaxProfileFileBytes)
    return std::nullopt;
  return "is larger than the " + std::to_string(inisections::profile::kMaxProfileFileBytes) +
         " bytes the portable library reads, and reads as a file that cannot be opened";
}

std::string PluginFilePath(const std::string& file) { return file; }
