// The GUI kit's structure class: named members laid out in a byte buffer.
#pragma once

#include <string>
#include <vector>

#include "runtime/value.h"

namespace kit {

// Member type of a 32-bit signed integer: four bytes, least significant first.
inline constexpr int kMemberLong = 12;

class TStruct {
 public:
  // Adds a member after the last one; the buffer grows by the member's size.
  // Only kMemberLong is known; any other type raises a run-time error.
  void AddMember(const std::string& name, int type);

  // Assigning a number lays out its 32-bit form; reading gives the member's
  // four bytes read as a number (missing high bytes count as zero).
  void SetMember(const std::string& name, const runtime::Value& value);
  runtime::Value GetMember(const std::string& name) const;

  // The buffer handed out, and replaced by a text of any length, unchanged.
  const std::string& cBuffer() const { return buffer_; }
  void SetBuffer(std::string buffer) { buffer_ = std::move(buffer); }

 private:
  struct Member {
    std::string name;
    int type;
    std::size_t offset;
  };
  const Member& member(const std::string& name) const;

  std::vector<Member> members_;
  std::string buffer_;
};

}  // namespace kit
