// Reads a fuzz input from the front, a field at a time. Past the end every
// field reads as zero or empty, so any input, however short, is a whole
// case.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ == size_; }

  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

  std::uint32_t u32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{byte()} << (8 * i);
    return value;
  }

  std::uint64_t u64() { return std::uint64_t{u32()} | (std::uint64_t{u32()} << 32); }

  // Up to n bytes, fewer when the input runs out.
  std::string bytes(std::size_t n) {
    const std::size_t take = std::min(n, size_ - at_);
    std::string out(reinterpret_cast<const char*>(data_ + at_), take);
    at_ += take;
    return out;
  }

  // A field of the length its first byte gives.
  std::string counted() { return bytes(byte()); }

  std::string rest() { return bytes(size_ - at_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
