// Test-only texts of any size: zero bytes (valid UTF-8) in an anonymous
// mapping, which the kernel reads from its shared zero page, so a text of
// several GiB takes memory only for the few pages a test writes.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kavro::test_support {

class MappedText {
 public:
  explicit MappedText(std::size_t size) : size_(size) {
    // No reserve: the pages never written are never backed by memory.
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    data_ = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
  }
  ~MappedText() {
    if (data_) munmap(data_, size_);
  }
  MappedText(const MappedText&) = delete;
  MappedText& operator=(const MappedText&) = delete;

  // False when the address space could not be had; the test then skips.
  bool ok() const { return data_ != nullptr; }
  void write(std::size_t pos, std::string_view bytes) {
    std::memcpy(data_ + pos, bytes.data(), bytes.size());
  }
  std::string_view text() const { return {data_, size_}; }
  const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(data_); }
  std::size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_;
};

}  // namespace kavro::test_support
