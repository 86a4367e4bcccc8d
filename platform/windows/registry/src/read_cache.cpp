#include "read_cache.h"

#include <cstring>
#include <utility>

namespace winreg {

namespace {

// Enough for every settings key a program reads; past it, start afresh.
constexpr std::size_t kMaxEntries = 4096;

}  // namespace

std::string ReadCache::key_of(std::int64_t id, std::string_view folded) {
  std::string key(sizeof id, '\0');
  std::memcpy(key.data(), &id, sizeof id);
  key.append(folded);
  return key;
}

void ReadCache::make_room() {
  if (children_.size() + values_.size() >= kMaxEntries) clear();
}

std::optional<std::int64_t> ReadCache::child(std::int64_t parent, std::string_view folded) const {
  auto it = children_.find(key_of(parent, folded));
  if (it == children_.end()) return std::nullopt;
  return it->second;
}

void ReadCache::put_child(std::int64_t parent, std::string_view folded, std::int64_t child) {
  make_room();
  children_[key_of(parent, folded)] = child;
}

const ReadCache::Value* ReadCache::value(std::int64_t key, std::string_view folded) const {
  auto it = values_.find(key_of(key, folded));
  return it == values_.end() ? nullptr : &it->second;
}

void ReadCache::put_value(std::int64_t key, std::string_view folded, Value value) {
  if (value.data.size() > kMaxData) return;
  make_room();
  values_[key_of(key, folded)] = std::move(value);
}

void ReadCache::clear() {
  children_.clear();
  values_.clear();
}

}  // namespace winreg
