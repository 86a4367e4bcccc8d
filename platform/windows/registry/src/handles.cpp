/*
 * Maps handle values to keys and settles which rights a handle gets. Predefined roots resolve to
 * entries held in the table object itself, while opened keys live in a map under numbers from a
 * rising counter. Closing a handle does not lower that counter, so a stale value finds nothing
 * instead of another key.
 */
#include "handles.h"

namespace winreg {

namespace {

// Handle values step by 4 from here, like the kernel's; small numbers that
// a confused caller might pass are never valid handles.
constexpr std::uint32_t kFirstHandle = 0x1000;
constexpr std::uint32_t kHandleStep = 4;
constexpr std::uint32_t kHandleLimit = 0x80000000u;

std::uint32_t value_of(HKEY hkey) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hkey));
}

// Generic rights stand for the key rights that Windows maps them to.
REGSAM map_generic_rights(REGSAM desired) {
  struct Mapping {
    REGSAM generic;
    REGSAM rights;
  };
  static constexpr Mapping kMappings[] = {
      {GENERIC_READ, KEY_READ},
      {GENERIC_WRITE, KEY_WRITE},
      {GENERIC_EXECUTE, KEY_EXECUTE},
      {GENERIC_ALL, KEY_ALL_ACCESS},
  };
  REGSAM mapped = desired;
  for (const Mapping& mapping : kMappings) {
    // Tests the request but edits the result, so each generic bit is swapped on its own:
    // GENERIC_READ | GENERIC_WRITE becomes 0x20019 | 0x20006 = 0x2001F.
    if (desired & mapping.generic) mapped = (mapped & ~mapping.generic) | mapping.rights;
  }
  return mapped;
}

}  // namespace

bool grant(REGSAM desired, REGSAM most, REGSAM& granted) {
  desired = map_generic_rights(desired);
  if (desired & MAXIMUM_ALLOWED) {
    granted = most;
    return true;
  }
  granted = desired;
  // Write rights alone are held against the limit: with most at KEY_READ, asking for KEY_SET_VALUE
  // fails while a read right passes. On false, granted already holds the request, so callers must
  // go by the result.
  return (desired & kWriteRights & ~most) == 0;
}

bool is_predefined_root(HKEY hkey) {
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_PERFORMANCE_DATA,
                    HKEY_CURRENT_CONFIG}) {
    if (hkey == root) return true;
  }
  return false;
}

HandleTable::HandleTable() : next_(kFirstHandle) {
  current_user_.tree = Tree::current_user;
  current_user_.access = KEY_ALL_ACCESS;
  for (Handle& root : empty_roots_) {
    root.tree = Tree::empty;
    root.access = KEY_READ;
  }
}

Handle* HandleTable::find(HKEY hkey) {
  if (hkey == HKEY_CURRENT_USER) return &current_user_;
  if (hkey == HKEY_CLASSES_ROOT) return &empty_roots_[0];
  if (hkey == HKEY_LOCAL_MACHINE) return &empty_roots_[1];
  if (hkey == HKEY_USERS) return &empty_roots_[2];
  if (hkey == HKEY_CURRENT_CONFIG) return &empty_roots_[3];
  std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(hkey);
  // Compared at full width before value_of cuts to 32 bits; on a 64-bit build 0x100001000 would
  // otherwise find handle 0x1000. HKEY_PERFORMANCE_DATA ends here too, as nullptr.
  if (raw >= kHandleLimit) return nullptr;
  auto it = open_.find(value_of(hkey));
  return it == open_.end() ? nullptr : &it->second;
}

HKEY HandleTable::add(const Handle& handle) {
  if (next_ >= kHandleLimit) return nullptr;
  std::uint32_t value = next_;
  next_ += kHandleStep;
  open_.emplace(value, handle);
  return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(value));
}

bool HandleTable::remove(HKEY hkey) {
  std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(hkey);
  if (raw >= kHandleLimit) return false;
  return open_.erase(value_of(hkey)) == 1;
}

void HandleTable::clear() { open_.clear(); }

}  // namespace winreg
