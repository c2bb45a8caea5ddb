#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "host/catalogue_file.h"

namespace {

constexpr char kSectionName[] = ".dll_header";
constexpr char kType[] = "DLL_HEADER";
// Section headers and the section-name table of a real library are far
// smaller; a larger claim means a damaged file.
constexpr std::uint64_t kMaxTableBytes = 1 << 20;
constexpr std::uint32_t kSectionNoBits = 8;
// In ELF, section indexes from here up have special meanings and do not number a table row.
constexpr std::uint16_t kFirstReservedIndex = 0xFF00;
constexpr std::uint16_t kSharedObject = 3;
constexpr std::size_t kTypeField = 16;

// Bounds-checked reads from a file, no byte outside it taken.
class FileBytes {
 public:
  explicit FileBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

  bool Read(std::uint64_t offset, std::uint64_t length, std::string& bytes) const {
    // The order matters: once offset is known to be within size_, the subtraction cannot wrap,
    // whereas offset + length could overflow for huge values from the file.
    if (offset > size_ || length > size_ - offset) return false;
    bytes.resize(length);
    std::size_t done = 0;
    while (done < length) {
      // Below the size fstat gave as an off_t, so it fits one.
      const ssize_t got =
          pread(fd_, &bytes[done], length - done, static_cast<off_t>(offset + done));
      // Zero means the file has become shorter since its size was taken; without this test the
      // loop would never end.
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
  std::uint64_t size_;
};

// Integers of the file's byte order, from a buffer already checked to hold
// them.
class Fields {
 public:
  Fields(const std::string& bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  // Takes the most significant byte first in either order. The little-endian bytes 10 02 00 00 are
  // visited from last to first and give 0x210, or 528. The caller must make sure that at + width
  // lies within the buffer.
  std::uint64_t Get(std::size_t at, std::size_t width) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const auto byte = static_cast<unsigned char>(bytes_[at + (bigEndian_ ? i : width - 1 - i)]);
      value = (value << 8) | byte;
    }
    return value;
  }

 private:
  // Held by reference, so the string must outlive this object and keep its content.
  const std::string& bytes_;
  bool bigEndian_;
};

// Where the header fields and section header fields lie, for 32- and 64-bit
// files.
struct Layout {
  // The first row holds offsets in the ELF header, except headerSize and word, which are sizes in
  // bytes; word is the width of a file offset or section size. The sh members of the second row
  // are offsets within one section header.
  std::size_t headerSize, shoff, shentsize, shnum, shstrndx, word;
  std::size_t sectionHeaderSize, shName, shType, shOffset, shSize;
};
constexpr Layout kElf32 = {52, 0x20, 0x2E, 0x30, 0x32, 4, 40, 0, 4, 16, 20};
constexpr Layout kElf64 = {64, 0x28, 0x3A, 0x3C, 0x3E, 8, 64, 0, 4, 24, 32};

// Sizes are compared first, so the loop can index both strings by the length of one.
bool sameId(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The ELF header of a shared library, or what the file is instead.
bool readLibraryHeader(const FileBytes& file, std::uint64_t fileSize, std::string& header,
                       std::string& error) {
  if (fileSize == 0) {
    error = "an empty file, not a plug-in library";
    return false;
  }
  if (!file.Read(0, 16, header) || header.compare(0, 4,
                                                  "\x7F"
                                                  "ELF") != 0) {
    // A DLL starts with "MZ": the Windows build, which the Linux host cannot load.
    error = header.compare(0, 2, "MZ") == 0
                ? "not a plug-in library: a Windows DLL, not an ELF file; this is the Windows "
                  "build, which inisections-host.exe loads under Wine"
                : "not a plug-in library: not an ELF file";
    return false;
  }
  const unsigned char elfClass = static_cast<unsigned char>(header[4]);
  const unsigned char elfData = static_cast<unsigned char>(header[5]);
  if ((elfClass != 1 && elfClass != 2) || (elfData != 1 && elfData != 2)) {
    error = "not a plug-in library: unknown ELF class or byte order";
    return false;
  }
  const Layout& layout = elfClass == 1 ? kElf32 : kElf64;
  if (!file.Read(0, layout.headerSize, header)) {
    error = "not a plug-in library: ELF header is cut short";
    return false;
  }
  if (Fields(header, elfData == 2).Get(kTypeField, 2) != kSharedObject) {
    error = "not a plug-in library: an ELF file, but not a shared library";
    return false;
  }
  return true;
}

// Expects a header that readLibraryHeader accepted: class and byte order are not checked again. On
// success section holds a copy of the section's bytes.
bool findSection(const FileBytes& file, const std::string& header, std::string& section,
                 std::string& error) {
  const unsigned char elfData = static_cast<unsigned char>(header[5]);
  const Layout& layout = header[4] == 1 ? kElf32 : kElf64;
  const Fields fields(header, elfData == 2);
  const std::uint64_t tableOffset = fields.Get(layout.shoff, layout.word);
  const std::uint64_t entrySize = fields.Get(layout.shentsize, 2);
  const std::uint64_t count = fields.Get(layout.shnum, 2);
  const std::uint64_t namesIndex = fields.Get(layout.shstrndx, 2);
  // A count of 0 or a reserved name-table index would point to extended
  // numbering, which no library of ours needs.
  if (count == 0 || namesIndex >= count || namesIndex >= kFirstReservedIndex ||
      entrySize < layout.sectionHeaderSize || entrySize * count > kMaxTableBytes) {
    // Both factors are 16-bit fields, so their product cannot overflow 64 bits. An entry size
    // above the known header size is accepted, and the rows are then stepped by the file's own
    // entry size.
    error = "ELF file has no usable section header table";
    return false;
  }
  std::string table;
  if (!file.Read(tableOffset, entrySize * count, table)) {
    error = "ELF section header table lies outside the file";
    return false;
  }
  const Fields sections(table, elfData == 2);
  // Stays within table because index is below count and each row is at least sectionHeaderSize
  // long.
  auto at = [&](std::uint64_t index, std::size_t field, std::size_t width) {
    return sections.Get(index * entrySize + field, width);
  };
  std::string names;
  // A section of this type occupies no bytes in the file, so its offset and size describe nothing
  // that could be read.
  if (at(namesIndex, layout.shType, 4) == kSectionNoBits ||
      at(namesIndex, layout.shSize, layout.word) > kMaxTableBytes ||
      !file.Read(at(namesIndex, layout.shOffset, layout.word),
                 at(namesIndex, layout.shSize, layout.word), names)) {
    error = "ELF section name table lies outside the file";
    return false;
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t name = at(i, layout.shName, 4);
    // The bounds test must come first, since compare throws for a position past the end. The
    // compared length includes the closing zero byte, so a longer name such as ".dll_header2" does
    // not match.
    if (name >= names.size() ||
        names.compare(name, sizeof kSectionName, kSectionName, sizeof kSectionName) != 0)
      continue;
    const std::uint64_t size = at(i, layout.shSize, layout.word);
    if (at(i, layout.shType, 4) == kSectionNoBits || size > kMaxTableBytes ||
        !file.Read(at(i, layout.shOffset, layout.word), size, section)) {
      error = std::string(kSectionName) + " section lies outside the file";
      return false;
    }
    // The first section of that name decides; later ones are not looked at.
    return true;
  }
  error = std::string("no ") + kSectionName + " section";
  return false;
}

// The section's directory: the type, then id, 4-byte little-endian size and
// bytes for each entry, then an empty id.
bool readDirectory(const std::string& section,
                   std::vector<std::pair<std::string, std::string>>& entries, std::string& error) {
  // Set in advance for all the early returns below and cleared only at the end.
  error = std::string(kSectionName) + " section is malformed";
  // sizeof counts the zero byte, so the type must be terminated in the section as well.
  if (section.compare(0, sizeof kType, kType, sizeof kType) != 0) return false;
  std::size_t at = sizeof kType;
  while (true) {
    const std::size_t end = section.find('\0', at);
    if (end == std::string::npos) return false;
    std::string id = section.substr(at, end - at);
    at = end + 1;
    if (id.empty()) break;
    // at never exceeds the section size here, so the subtraction cannot wrap. The same holds for
    // the length test below.
    if (section.size() - at < 4) return false;
    // The directory's sizes are little-endian even in a big-endian library, so the ELF byte order
    // is not used.
    const Fields size(section, false);
    const std::uint64_t length = size.Get(at, 4);
    at += 4;
    if (length > section.size() - at) return false;
    // The bytes may hold zeros, since their end comes from the length: for "X", 0, 03 00 00 00 and
    // three bytes, the next id starts 9 bytes after the X.
    entries.emplace_back(std::move(id), section.substr(at, length));
    at += length;
  }
  // The linker may pad the section, with zero bytes only.
  if (section.find_first_not_of('\0', at) != std::string::npos) return false;
  error.clear();
  return true;
}

// A library's catalogue entries, or why it has none.
class SectionCatalogueFile : public CatalogueFile {
 public:
  SectionCatalogueFile(std::vector<std::pair<std::string, std::string>> entries,
                       std::string unreadable)
      : entries_(std::move(entries)), unreadable_(std::move(unreadable)) {}

  std::optional<std::string> Entry(const std::string& id, std::string& error) const override {
    if (!unreadable_.empty()) {
      error = unreadable_;
      return std::nullopt;
    }
    // The first match in file order wins if an id occurs twice. An entry of length zero is
    // returned as an empty string, not as a missing one.
    for (const auto& entry : entries_)
      if (sameId(entry.first, id)) return entry.second;
    error = "no entry " + id + " in the " + kSectionName + " section";
    return std::nullopt;
  }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  // Empty when entries_ can be used; otherwise the message Entry gives for any id.
  std::string unreadable_;
};

// What stands at path instead of a file, in words.
std::string notAFile(const std::string& path, int openError, const struct stat* status) {
  // A null status means that open or fstat failed and openError says why; otherwise openError is
  // ignored.
  if (status == nullptr) {
    if (openError == ENOENT || openError == ENOTDIR) return path + ": no such file";
    // The host reads plug-in files from its one thread.
    return path +
           ": cannot be opened: " + std::strerror(openError);  // NOLINT(concurrency-mt-unsafe)
  }
  if (S_ISDIR(status->st_mode)) return path + ": a directory, not a plug-in library";
  if (S_ISCHR(status->st_mode) || S_ISBLK(status->st_mode))
    return path + ": a device, not a plug-in library";
  return path + ": not a regular file, not a plug-in library";
}

}  // namespace

std::unique_ptr<CatalogueFile> CatalogueFile::Open(const std::string& path, std::string& error) {
  // Non-blocking, so that a FIFO named here does not wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = notAFile(path, errno, nullptr);
    return nullptr;
  }
  struct stat status;
  const bool known = fstat(fd, &status) == 0;
  // Saved before close, which may overwrite errno.
  const int statError = errno;
  if (!known || !S_ISREG(status.st_mode)) {
    close(fd);
    error = notAFile(path, statError, known ? &status : nullptr);
    return nullptr;
  }
  const FileBytes file(fd, static_cast<std::uint64_t>(status.st_size));
  std::string header;
  if (!readLibraryHeader(file, static_cast<std::uint64_t>(status.st_size), header, error)) {
    close(fd);
    error = path + ": " + error;
    return nullptr;
  }
  std::string section;
  std::vector<std::pair<std::string, std::string>> entries;
  const bool found = findSection(file, header, section, error);
  // Everything needed has been copied into section, so one close serves both outcomes.
  close(fd);
  if (!found || !readDirectory(section, entries, error)) {
    // readDirectory may have stored some entries before it met the damage; a partial catalogue is
    // not kept.
    entries.clear();
  } else {
    error.clear();
  }
  // A message left in error becomes the object's unreadable_ text, so a library without a
  // catalogue still opens.
  return std::make_unique<SectionCatalogueFile>(std::move(entries), std::move(error));
}
