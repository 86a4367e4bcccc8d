#include "kit/tstruct.h"

#include <algorithm>

#include "runtime/error.h"
#include "runtime/number.h"
#include "text/ascii.h"

namespace kit {

namespace {

constexpr std::size_t kLongSize = 4;

// Member names, like every name of the run-time, ignore ASCII case.
bool same_name(const std::string& a, const std::string& b) { return text::same_ignoring_ascii_case(a, b); }

[[noreturn]] void struct_error(int code, const char* description, const std::string& operation) {
  runtime::raise(runtime::Error("TSTRUCT", code, description, operation));
}

}  // namespace

void TStruct::AddMember(const std::string& name, int type) {
  if (type != kMemberLong) struct_error(1, "Unknown member type", "AddMember");
  if (std::any_of(members_.begin(), members_.end(), [&](const Member& m) { return same_name(m.name, name); })) {
    struct_error(2, "Member already defined", name);
  }
  const std::size_t offset = members_.empty() ? 0 : members_.back().offset + kLongSize;
  members_.push_back({name, type, offset});
  // A third member gets offset 8 and needs 12 bytes; the maximum keeps a longer replaced buffer
  // from being cut.
  buffer_.resize(std::max(buffer_.size(), offset + kLongSize), '\0');
}

const TStruct::Member& TStruct::member(const std::string& name) const {
  for (const Member& m : members_) {
    if (same_name(m.name, name)) return m;
  }
  struct_error(3, "Unknown member", name);
}

void TStruct::SetMember(const std::string& name, const runtime::Value& value) {
  const Member& m = member(name);
  // A buffer replaced by a shorter text grows back, zero-filled, to hold
  // the member.
  if (buffer_.size() < m.offset + kLongSize) buffer_.resize(m.offset + kLongSize, '\0');
  buffer_.replace(m.offset, kLongSize, runtime::int32_bytes(runtime::int32_form(value)));
}

runtime::Value TStruct::GetMember(const std::string& name) const {
  const Member& m = member(name);
  // A member wholly past the end reads as 0. One cut short uses the bytes left: with 6 bytes and
  // offset 4, two.
  if (buffer_.size() <= m.offset) return 0;
  return runtime::int32_from_bytes(std::string_view(buffer_).substr(m.offset, kLongSize));
}

}  // namespace kit
