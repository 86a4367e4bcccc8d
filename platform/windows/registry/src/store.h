// The current user's store: one SQLite database holding the tree of keys
// and their values. Every registry call runs inside one transaction of it,
// begun by begin() and ended by commit() or end().
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <array>

#include "handles.h"
#include "location.h"
#include "read_cache.h"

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

class Store {
 public:
  explicit Store(Location location);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Starts the call's transaction; a write transaction waits for other
  // writers. A read of a store that does not exist yet succeeds and creates
  // nothing: every lookup then finds nothing. A write makes the folder,
  // file and tables first when they are missing.
  LONG begin(bool write);
  // Makes the write transaction's changes durable; on failure nothing of
  // them is kept.
  LONG commit();
  // Ends the transaction, keeping none of its changes if it wrote.
  void end();

  // Whether a write could succeed: the store can be written, or made.
  bool writable();

  // Change counters. key_generation() moves when keys may have been deleted,
  // content_generation() on every change; both move when another connection
  // committed anything since this one last looked.
  std::uint64_t key_generation() const { return key_generation_; }
  std::uint64_t content_generation() const { return content_generation_; }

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
  // continuing from `cursor` when it stands just before; ERROR_NO_MORE_ITEMS
  // past the end.
  LONG child_at(std::int64_t parent, DWORD index, Cursor& cursor, NameSink& name);
  LONG value_at(std::int64_t key, DWORD index, Cursor& cursor, NameSink& name, DataSink& data);

  // Closes the database; the next begin() opens it again.
  void close();

 private:
  enum Query : int;
  LONG open(bool create);
  LONG make_tables();
  LONG look_for_changes();
  LONG run(const char* sql);
  LONG run(Query query);
  LONG prepare_failure();
  sqlite3_stmt* statement(Query query);

  // The header of the store's log as every connection shares it; it
  // changes with every commit. False when there is no shared log.
  using LogHeader = std::array<std::uint32_t, 12>;
  bool read_log_header(LogHeader& header);
  // Starts the read transaction that a call answered from the cache so far
  // turns out to need after all.
  LONG ensure_transaction();
  bool caching() const { return cache_good_ && !writing_; }

  Location location_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statements_[19] = {};  // one for each Query
  bool tables_ = false;        // the store holds our tables
  bool may_write_ = false;     // file and folder could be written when opened
  bool frozen_ = false;        // opened as an unchanging file: no writer was at work
  bool in_transaction_ = false;
  bool writing_ = false;
  bool removed_key_ = false;   // this transaction removed a key
  std::int64_t data_version_ = -1;
  ReadCache cache_;
  bool cache_good_ = false;    // cache_ holds the store as log_header_ shows it
  bool from_cache_ = false;    // this call has no transaction yet: the store is as cached
  LogHeader log_header_{};
  std::uint64_t key_generation_ = 1;
  std::uint64_t content_generation_ = 1;
};

}  // namespace winreg
