// The handle table: which key each handle value stands for and the access
// it was opened with.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace winreg {

// The tree a key lives in: the current user's store, or the empty,
// read-only tree behind every other predefined root.
enum class Tree { current_user, empty };

// The id of a tree's root key; keys below it have positive ids.
inline constexpr std::int64_t kRootKey = 0;

// Rights that change the registry; a handle on a store that cannot be
// written is never granted one of them.
inline constexpr REGSAM kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

// The state of the store's contents as one connection sees them: equal
// versions mean that nothing was committed in between.
struct StoreVersion {
  std::uint64_t connection = 0;  // which of the process's connections it was
  std::int64_t data_version = 0;  // SQLite's count of other connections' commits
  std::uint64_t own_commits = 0;  // this connection's own commits
  bool operator==(const StoreVersion&) const = default;
};

// Where an enumeration by position left off, so that asking for the next
// position continues from there instead of counting from the start.
struct Cursor {
  StoreVersion version;  // the store as it was when the cursor was taken
  bool valid = false;
  DWORD index = 0;
  std::string folded;     // sub-keys: the folded name at `index`
  std::int64_t seq = 0;   // values: the write order number at `index`
};

struct Handle {
  Tree tree = Tree::current_user;
  std::int64_t key = kRootKey;
  REGSAM access = 0;
  std::uint64_t store_epoch = 0;  // the store file `key` belongs to (Store::epoch)
  Cursor sub_keys;
  Cursor values;
};

// The rights that `desired` asks for, given the most that may be granted.
// Generic rights count as the key rights Windows maps them to, and
// MAXIMUM_ALLOWED asks for all of `most`. Returns false when a right asked
// for is beyond `most`.
bool grant(REGSAM desired, REGSAM most, REGSAM& granted);

// Whether `hkey` is one of the predefined root keys, which are never opened
// or closed.
bool is_predefined_root(HKEY hkey);

class HandleTable {
 public:
  HandleTable();

  // The handle a value stands for: a predefined root or an open handle;
  // nullptr for NULL, closed and unknown values.
  Handle* find(HKEY hkey);

  // Hands out a new value for `handle`, never one handed out before in this
  // process, and always below 0x80000000 so that it survives a round trip
  // through a signed 32-bit number. nullptr once values run out.
  HKEY add(const Handle& handle);

  // Forgets an open handle. Returns false for values that are not open;
  // predefined roots are not in the table and are never removed.
  bool remove(HKEY hkey);

  // Forgets every open handle; values handed out stay used up.
  void clear();

 private:
  std::unordered_map<std::uint32_t, Handle> open_;
  Handle current_user_;
  Handle empty_roots_[4];
  std::uint32_t next_ = 0;
};

}  // namespace winreg
