/*
 * Remembers answers to lookups, missing names included, in two maps keyed by id and folded name
 * together. Both maps share one budget, and a put that finds it used up empties them both first.
 * Nothing here notices a change in the store, so the caller must clear the cache.
 */
#include "read_cache.h"

#include <cstring>
#include <utility>

namespace winreg {

namespace {

// Enough for every setting a program reads; past either, start afresh.
constexpr std::size_t kMaxEntries = 4096;
constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

}  // namespace

std::string ReadCache::key_of(std::int64_t id, std::string_view folded) {
  // The id takes a fixed eight bytes, so no name can make two ids' keys collide.
  std::string key(sizeof id, '\0');
  std::memcpy(key.data(), &id, sizeof id);
  key.append(folded);
  return key;
}

void ReadCache::make_room(std::size_t bytes) {
  if (children_.size() + values_.size() >= kMaxEntries || bytes_ + bytes > kMaxBytes) clear();
  bytes_ += bytes;
}

std::optional<std::int64_t> ReadCache::child(std::int64_t parent, std::string_view folded) const {
  auto it = children_.find(key_of(parent, folded));
  if (it == children_.end()) return std::nullopt;
  return it->second;
}

void ReadCache::put_child(std::int64_t parent, std::string_view folded, std::int64_t child) {
  make_room(0);
  children_[key_of(parent, folded)] = child;
}

// The pointer lasts only until the next put or clear, since either may drop the entry.
const ReadCache::Value* ReadCache::value(std::int64_t key, std::string_view folded) const {
  auto it = values_.find(key_of(key, folded));
  return it == values_.end() ? nullptr : &it->second;
}

void ReadCache::put_value(std::int64_t key, std::string_view folded, Value value) {
  if (value.data.size() > kMaxData) return;
  make_room(value.data.size());
  values_[key_of(key, folded)] = std::move(value);
}

void ReadCache::clear() {
  children_.clear();
  values_.clear();
  bytes_ = 0;
}

}  // namespace winreg
