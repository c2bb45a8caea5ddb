#include "tests/support/test_files.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {
std::atomic<int> serial{0};

// Test programs run side by side, and under Wine each lays out its memory
// alike, so an object's address does not tell two processes' files apart.
std::uint64_t processToken() {
  static const std::uint64_t token = [] {
    std::random_device source;
    return (static_cast<std::uint64_t>(source()) << 32) ^ source();
  }();
  return token;
}
}  // namespace

TempFile::TempFile(std::string_view bytes, std::string_view suffix) {
  const auto directory = std::filesystem::temp_directory_path();
  std::ostringstream name;
  name << "inisections-test-" << std::hex << processToken() << '-'
       << reinterpret_cast<std::uintptr_t>(this) << '-' << serial++ << suffix;
  path_ = (directory / name.str()).string();
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempFile::~TempFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

std::string FixturePath(std::string_view name) {
  return (std::filesystem::path(INISECTIONS_FIXTURES) / std::string(name)).string();
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
