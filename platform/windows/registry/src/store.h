// The current user's store: one SQLite database holding the tree of keys
// and their values, reached through one connection of this process.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "handles.h"
#include "location.h"

struct sqlite3;
struct sqlite3_stmt;

namespace winreg {

// Where a read copies a value's data: the data is copied only when it fits.
struct DataSink {
  BYTE* buffer = nullptr;
  std::size_t capacity = 0;
  DWORD type = 0;
  std::size_t size = 0;  // the data's whole size, copied or not
  bool copied = false;
};

// Where a read copies a name, zero-terminated, when it fits with its zero.
struct NameSink {
  char* buffer = nullptr;
  std::size_t capacity = 0;  // in bytes, terminating zero included
  std::size_t length = 0;    // the name's length, copied or not
  bool copied = false;
};

// What the store keeps true:
//  1. Each registry call runs in one transaction: begin_read() or
//     begin_write(), then the lookups and changes, then commit() or
//     rollback(). Between calls no transaction is open, and nothing read
//     is kept: every call sees the last commit of any process.
//  2. The connection, when there is one, was opened by this process (a
//     fork closes it first, so that parent and child each open their own)
//     on the file that `file_` identifies, which was trusted and held a
//     store's marker and tables when it was opened. No other file is ever
//     written: a store is only ever made whole, by make_store().
//  3. Each call first looks at which file the path names. When that is no
//     longer the connection's file (the store was removed or replaced),
//     the connection is closed and epoch() moves on, so that keys found in
//     one store file are never looked up in another.
//  4. A read transaction without a connection means that there is no store
//     yet: every lookup finds nothing. A write transaction always has one.
//  5. The log files stay beside the store when a connection closes, so
//     that closing never removes files a newer store may be using, and a
//     user who may only read the store can still read it.
class Store {
 public:
  explicit Store(Location location);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Starts a read transaction. A store not made yet reads as empty and is
  // not made.
  LONG begin_read();
  // Starts a write transaction, waiting for other writers; makes the store
  // when there is none. ERROR_ACCESS_DENIED when it can only be read or
  // cannot be made.
  LONG begin_write();
  // Makes the transaction's changes durable; when that fails none of them
  // is kept. Either way the transaction is over.
  LONG commit();
  // Ends the transaction, keeping none of its changes; does nothing when
  // none is open.
  void rollback();

  // Whether the path names a file now, outside any transaction.
  bool has_file() const;

  // Inside a transaction: whether a write transaction could succeed.
  bool writable() const;
  // The store file that keys belong to; it moves when the path comes to
  // name another file, or none.
  std::uint64_t epoch() const { return epoch_; }
  // Inside a transaction: the store's contents as it sees them.
  LONG version(StoreVersion& version);

  LONG key_exists(std::int64_t key, bool& exists);
  // 0 with the child's id, or ERROR_FILE_NOT_FOUND.
  LONG find_child(std::int64_t parent, std::string_view folded, std::int64_t& child);
  LONG add_child(std::int64_t parent, std::string_view name, std::string_view folded, std::int64_t& child);
  LONG has_children(std::int64_t key, bool& any);
  // Removes a key and its values; the caller makes sure it has no sub-keys.
  LONG remove_key(std::int64_t key);

  // 0 with the type and size (and the data when it fits), or
  // ERROR_FILE_NOT_FOUND.
  LONG find_value(std::int64_t key, std::string_view folded, DataSink& data);
  // Writes a value, keeping its place in the order of first writes.
  LONG put_value(std::int64_t key, std::string_view name, std::string_view folded, DWORD type, const BYTE* data,
                 std::size_t size);

  // The entry at `index` in name order (sub-keys) or write order (values),
  // continuing from `cursor` when it stands just before in the same version
  // of the store; ERROR_NO_MORE_ITEMS past the end.
  LONG child_at(std::int64_t parent, DWORD index, Cursor& cursor, NameSink& name);
  LONG value_at(std::int64_t key, DWORD index, Cursor& cursor, NameSink& name, DataSink& data);

  // Closes the connection; the next transaction opens a new one.
  void close();

 private:
  class Statement;

  LONG begin(bool write);
  LONG connect(bool write);
  LONG open_connection(const FileId& expected);
  LONG check_is_store();
  LONG run(const char* text);
  // Runs a statement of one number, kept in `number` when there is a row.
  LONG run_for_number(const char* text, std::int64_t& number);

  Location location_;
  sqlite3* db_ = nullptr;
  // Each statement of statements.h prepared when first used, under its text's
  // address.
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
  std::optional<FileId> file_;         // the file the path named when last looked
  std::uint64_t epoch_ = 0;
  std::uint64_t connections_ = 0;  // connections opened so far
  std::uint64_t own_commits_ = 0;  // write transactions committed on this connection
  bool in_transaction_ = false;
  bool writing_ = false;
};

}  // namespace winreg
