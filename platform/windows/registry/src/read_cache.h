// Answers the store gave to lookups by name, kept while nothing in the
// store changes, so that repeated reads of a settings key need no
// database round trip. The store decides when they are good.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace winreg {

class ReadCache {
 public:
  struct Value {
    bool found = false;
    DWORD type = 0;
    std::string data;
  };

  // Values larger than this are always read from the store.
  static constexpr std::size_t kMaxData = 4096;

  // The child's id, kNoChild for a name known to be missing, or nothing
  // when the cache does not know.
  static constexpr std::int64_t kNoChild = -1;
  std::optional<std::int64_t> child(std::int64_t parent, std::string_view folded) const;
  void put_child(std::int64_t parent, std::string_view folded, std::int64_t child);

  const Value* value(std::int64_t key, std::string_view folded) const;
  void put_value(std::int64_t key, std::string_view folded, Value value);

  void clear();

 private:
  static std::string key_of(std::int64_t id, std::string_view folded);
  void make_room(std::size_t bytes);

  std::unordered_map<std::string, std::int64_t> children_;
  std::unordered_map<std::string, Value> values_;
  std::size_t bytes_ = 0;  // value data held, roughly: replaced entries still count
};

}  // namespace winreg
