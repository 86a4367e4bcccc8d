/*
 * Keeps keys and values in a SQLite file and reads or changes them inside one transaction at a
 * time. Beginning a transaction first matches the connection to the file now at the path, opening
 * or making the store if need be; the lookups, walks and changes then run as cached prepared
 * statements until commit or rollback. With no file, a read transaction still begins but has no
 * connection, and the reading methods answer as an empty store would. Connection, own-commit and
 * epoch counts let walks and handles notice that the store has changed under them.
 */
#include "store.h"

#include <sqlite3.h>

#include <cassert>
#include <cstring>
#include <utility>

#include "connection.h"
#include "new_store.h"
#include "schema.h"
#include "statements.h"
#include "statuses.h"

namespace winreg {

namespace {

// The name needs room for its terminating zero, hence the strict comparison: 3 bytes fit a
// capacity of 4, not 3. The length is set even when nothing is copied.
void copy_name(std::string_view name, NameSink& sink) {
  sink.length = name.size();
  sink.copied = sink.buffer != nullptr && name.size() < sink.capacity;
  if (!sink.copied) return;
  if (!name.empty()) std::memcpy(sink.buffer, name.data(), name.size());
  sink.buffer[name.size()] = '\0';
}

// Data gets no terminator, so 4 bytes fit a capacity of 4. Type and size are set in any case,
// which lets a caller report the size needed.
void copy_data(DWORD type, std::string_view data, DataSink& sink) {
  sink.type = type;
  sink.size = data.size();
  sink.copied = sink.buffer != nullptr && data.size() <= sink.capacity;
  if (sink.copied && !data.empty()) std::memcpy(sink.buffer, data.data(), data.size());
}

// Whether a walk asking for `index` in the store as `now` shows it goes on
// from where `cursor` stands.
bool continues(const Cursor& cursor, const StoreVersion& now, DWORD index) {
  // After index 4 only index 5 in an unchanged store goes on; asking for 4 again, or for 6, counts
  // from the start.
  return cursor.valid && cursor.version == now && index == cursor.index + 1;
}

}  // namespace

// One step of a prepared statement: its parameters bound, stepped once, its
// columns read, and reset when it goes out of scope.
class Store::Statement {
 public:
  Statement(Store& store, const char* text) : db_(store.db_) {
    assert(db_ != nullptr);
    // A reference to the map's slot, so preparing fills the cache directly. The key is the text's
    // address, not its content. A failed preparation leaves the slot null, and the next use tries
    // again.
    sqlite3_stmt*& prepared = store.statements_[text];
    if (prepared == nullptr) sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    stmt_ = prepared;
  }
  ~Statement() {
    if (stmt_ == nullptr) return;
    // The statement stays prepared for its next use. A reset alone keeps the bound parameters, so
    // they are cleared separately.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  // A copy would reset the shared statement while the other was still reading from it.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t number) {
    if (stmt_ != nullptr) sqlite3_bind_int64(stmt_, index, number);
    return *this;
  }
  Statement& bind(int index, std::string_view bytes) {
    if (stmt_ != nullptr) bind_bytes(stmt_, index, bytes);
    return *this;
  }

  // SQLITE_ROW, SQLITE_DONE or the error, a failed preparation's included.
  int step() {
    // With no statement, the error is still the one preparing left on the connection. SQLITE_OK is
    // turned into SQLITE_ERROR so that a missing statement can never pass for success.
    if (stmt_ != nullptr) return sqlite3_step(stmt_);
    int error = sqlite3_errcode(db_);
    return error == SQLITE_OK ? SQLITE_ERROR : error;
  }

  // Columns may be read only after step() gave SQLITE_ROW. The view from bytes() owns nothing:
  // copy what it shows before this object goes.
  std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string_view bytes(int column) const { return column_bytes(stmt_, column); }

 private:
  sqlite3* db_;
  // Borrowed from the store's cache; close() finalizes it.
  sqlite3_stmt* stmt_ = nullptr;
};

Store::Store(Location location) : location_(std::move(location)) {}

Store::~Store() { close(); }

// Statements go first, because sqlite3_close() refuses a connection that still has any. `file_`
// and the epoch stay as they are, so reopening the same file leaves existing handles good. Closing
// twice does no harm: both SQLite calls accept null.
void Store::close() {
  for (auto& [text, stmt] : statements_) sqlite3_finalize(stmt);
  statements_.clear();
  sqlite3_close(db_);
  db_ = nullptr;
  in_transaction_ = false;
}

bool Store::has_file() const { return file_id(location_.file).has_value(); }

LONG Store::begin_read() { return begin(false); }

LONG Store::begin_write() { return begin(true); }

// Only a read can get past connect() without a connection. The flag is set last, so a begin that
// fails leaves nothing for rollback() to undo.
LONG Store::begin(bool write) {
  assert(!in_transaction_);
  LONG status = connect(write);
  if (status != ERROR_SUCCESS) return status;
  assert(db_ != nullptr || !write);
  // Callers such as begin_write_or_read() take this status as the cue to fall back to a read.
  if (write && sqlite3_db_readonly(db_, "main") != 0) return ERROR_ACCESS_DENIED;
  if (db_ != nullptr) {
    status = run(write ? sql::kBeginWrite : sql::kBegin);
    if (status != ERROR_SUCCESS) return status;
  }
  in_transaction_ = true;
  writing_ = write;
  return ERROR_SUCCESS;
}

LONG Store::commit() {
  assert(in_transaction_);
  // Cleared before the outcome is known, which makes a later rollback() do nothing; a failed
  // commit is therefore undone right here.
  in_transaction_ = false;
  if (db_ == nullptr) return ERROR_SUCCESS;
  LONG status = run(sql::kCommit);
  if (status != ERROR_SUCCESS) {
    // A COMMIT that fails, as with SQLITE_BUSY, can leave the transaction open, and the next BEGIN
    // would then fail. Autocommit is off exactly while one is open.
    if (!sqlite3_get_autocommit(db_)) run(sql::kRollback);
    return status;
  }
  if (writing_) ++own_commits_;
  return ERROR_SUCCESS;
}

void Store::rollback() {
  if (!in_transaction_) return;
  in_transaction_ = false;
  // SQLite may already have rolled back by itself after an error such as a full disk; a ROLLBACK
  // would then fail.
  if (db_ != nullptr && !sqlite3_get_autocommit(db_)) run(sql::kRollback);
}

// Brings the connection in line with the file the path names now: closes it
// when the path names another file or none, opens one when there is a file,
// and for a write makes the store when there is none.
LONG Store::connect(bool write) {
  std::optional<FileId> now = file_id(location_.file);
  // The new epoch makes handles on non-root keys of the old file read as deleted, even if the new
  // file uses the same ids.
  if (now != file_) {
    close();
    file_ = now;
    ++epoch_;
  }
  if (db_ != nullptr) return ERROR_SUCCESS;
  if (!now) {
    if (ownership(location_.folder, true) == Ownership::untrusted) return ERROR_CANTOPEN;
    if (!write) return ERROR_SUCCESS;  // nothing stored yet
    LONG status = make_store(location_);
    if (status != ERROR_SUCCESS) return status;
    // Looked up again, since the file did not exist before and may have vanished once more.
    now = file_id(location_.file);
    if (!now) return ERROR_CANTOPEN;
    file_ = now;
    ++epoch_;
  }
  return open_connection(*now);
}

// Opens the store file that `expected` identifies, once the folder and the
// file are trusted and the file holds a store.
LONG Store::open_connection(const FileId& expected) {
  assert(db_ == nullptr);
  if (ownership(location_.folder, true) != Ownership::trusted || ownership(location_.file, false) != Ownership::trusted)
    return ERROR_CANTOPEN;
  // Never SQLITE_OPEN_CREATE: only make_store() makes a store. A file this
  // user may not write is opened for reading.
  int rc = sqlite3_open_v2(location_.file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    // Data versions compare only within one connection. Counting connections keeps a cursor from
    // an earlier one from matching by chance.
    ++connections_;
    own_commits_ = 0;
    rc = set_up_connection(db_);
  }
  LONG status = status_of(rc);
  if (status == ERROR_SUCCESS) status = check_is_store();
  // The file may have been replaced while it was being opened.
  if (status == ERROR_SUCCESS && file_id(location_.file) != expected) status = ERROR_CANTOPEN;
  // SQLite can hand back a connection even when opening fails, so it is closed on every failure.
  // `db_` is then null and the next begin tries again.
  if (status != ERROR_SUCCESS) close();
  return status;
}

// Tells a store from a file that is none, in a read transaction of its own,
// without writing anything.
LONG Store::check_is_store() {
  // Run directly rather than through begin(), which is what led here. One transaction makes both
  // reads see the same state.
  LONG status = run(sql::kBegin);
  if (status != ERROR_SUCCESS) return status;
  std::int64_t id = 0;
  std::int64_t tables = 0;
  status = run_for_number(sql::kApplicationId, id);
  if (status == ERROR_SUCCESS) status = run_for_number(sql::kTableCount, tables);
  run(sql::kRollback);
  // Another program's database, or an empty file: never ours to write.
  if (status == ERROR_SUCCESS && (id != kApplicationId || tables != 2)) status = ERROR_BADDB;
  return status;
}

LONG Store::run(const char* text) {
  Statement statement(*this, text);
  return status_of(statement.step());
}

// `number` is left alone when there is no row, and the status is still 0.
LONG Store::run_for_number(const char* text, std::int64_t& number) {
  Statement statement(*this, text);
  int rc = statement.step();
  if (rc == SQLITE_ROW) number = statement.integer(0);
  return status_of(rc);
}

// Without a store, the answer is whether one could be made.
bool Store::writable() const {
  assert(in_transaction_);
  if (db_ != nullptr) return sqlite3_db_readonly(db_, "main") == 0;
  return may_make_store_in(location_.folder);
}

LONG Store::version(StoreVersion& version) {
  assert(in_transaction_);
  // Any of three events makes versions differ: a new connection, another connection's commit, or
  // one of our own.
  version = StoreVersion{connections_, 0, own_commits_};
  if (db_ == nullptr) return ERROR_SUCCESS;
  return run_for_number(sql::kDataVersion, version.data_version);
}

LONG Store::key_exists(std::int64_t key, bool& exists) {
  assert(in_transaction_);
  exists = false;
  if (db_ == nullptr) return ERROR_SUCCESS;
  Statement statement(*this, sql::kKeyExists);
  int rc = statement.bind(1, key).step();
  exists = rc == SQLITE_ROW;
  return status_of(rc);
}

LONG Store::find_child(std::int64_t parent, std::string_view folded, std::int64_t& child) {
  assert(in_transaction_);
  if (db_ == nullptr) return ERROR_FILE_NOT_FOUND;
  Statement statement(*this, sql::kFindChild);
  int rc = statement.bind(1, parent).bind(2, folded).step();
  // Must come before status_of(), which counts SQLITE_DONE as success.
  if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  if (rc == SQLITE_ROW) child = statement.integer(0);
  return status_of(rc);
}

// The caller must know the name is free: a second child with the same folded name breaks the
// UNIQUE rule and gives ERROR_REGISTRY_IO_FAILED. `parent` is passed by value, so create_key() can
// use one variable for parent and child.
LONG Store::add_child(std::int64_t parent, std::string_view name, std::string_view folded, std::int64_t& child) {
  assert(in_transaction_ && writing_);
  Statement statement(*this, sql::kAddChild);
  int rc = statement.bind(1, parent).bind(2, name).bind(3, folded).step();
  if (rc == SQLITE_DONE) child = sqlite3_last_insert_rowid(db_);
  return status_of(rc);
}

LONG Store::has_children(std::int64_t key, bool& any) {
  assert(in_transaction_);
  any = false;
  if (db_ == nullptr) return ERROR_SUCCESS;
  Statement statement(*this, sql::kHasChildren);
  int rc = statement.bind(1, key).step();
  any = rc == SQLITE_ROW;
  return status_of(rc);
}

// The schema ties no values to their key, so they are deleted explicitly. Sub-keys are not checked
// here; key_to_delete() does that. If the second step fails, the caller's rollback brings the
// values back.
LONG Store::remove_key(std::int64_t key) {
  assert(in_transaction_ && writing_);
  for (const char* text : {sql::kRemoveValues, sql::kRemoveKey}) {
    Statement statement(*this, text);
    LONG status = status_of(statement.bind(1, key).step());
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

LONG Store::find_value(std::int64_t key, std::string_view folded, DataSink& data) {
  assert(in_transaction_);
  if (db_ == nullptr) return ERROR_FILE_NOT_FOUND;
  Statement statement(*this, sql::kFindValue);
  int rc = statement.bind(1, key).bind(2, folded).step();
  if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  if (rc == SQLITE_ROW) copy_data(static_cast<DWORD>(statement.integer(0)), statement.bytes(1), data);
  return status_of(rc);
}

LONG Store::put_value(std::int64_t key, std::string_view name, std::string_view folded, DWORD type,
                      const BYTE* data, std::size_t size) {
  assert(in_transaction_ && writing_);
  std::string_view bytes(reinterpret_cast<const char*>(data), data == nullptr ? 0 : size);
  // Most writes replace a value: that touches one row and no index.
  {
    Statement update(*this, sql::kUpdateValue);
    LONG status = status_of(update.bind(1, key).bind(2, folded).bind(3, std::int64_t{type}).bind(4, bytes).step());
    // No changed row means the value does not exist yet, and the insert below adds it. An update
    // keeps `seq` and the first spelling of the name, so the value holds its place in a walk.
    if (status != ERROR_SUCCESS || sqlite3_changes(db_) > 0) return status;
  }
  Statement add(*this, sql::kAddValue);
  return status_of(add.bind(1, key).bind(2, name).bind(3, folded).bind(4, std::int64_t{type}).bind(5, bytes).step());
}

// A walk in index order seeks past the last folded name instead of skipping `index` rows each
// time. The cursor moves even when the name did not fit: a retry of index 5 then finds the cursor
// at 5, not 4, and uses the offset.
LONG Store::child_at(std::int64_t parent, DWORD index, Cursor& cursor, NameSink& name) {
  assert(in_transaction_);
  if (db_ == nullptr) return ERROR_NO_MORE_ITEMS;
  StoreVersion now;
  if (LONG status = version(now); status != ERROR_SUCCESS) return status;
  bool next = continues(cursor, now, index);
  Statement statement(*this, next ? sql::kChildAfter : sql::kChildAt);
  statement.bind(1, parent);
  // The second parameter is a name in one statement and a row count in the other.
  if (next)
    statement.bind(2, std::string_view(cursor.folded));
  else
    statement.bind(2, std::int64_t{index});
  int rc = statement.step();
  if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
  if (rc != SQLITE_ROW) return status_of(rc);
  copy_name(statement.bytes(0), name);
  // The folded name is copied, because the view ends with the statement.
  cursor = Cursor{now, true, index, std::string(statement.bytes(1)), 0};
  return ERROR_SUCCESS;
}

// Works as child_at() does, but in order of `seq`. Both statements take an integer second, so one
// bind serves: the last `seq` or the offset. Reaching the end leaves cursor and sinks untouched.
LONG Store::value_at(std::int64_t key, DWORD index, Cursor& cursor, NameSink& name, DataSink& data) {
  assert(in_transaction_);
  if (db_ == nullptr) return ERROR_NO_MORE_ITEMS;
  StoreVersion now;
  if (LONG status = version(now); status != ERROR_SUCCESS) return status;
  bool next = continues(cursor, now, index);
  Statement statement(*this, next ? sql::kValueAfter : sql::kValueAt);
  int rc = statement.bind(1, key).bind(2, next ? cursor.seq : std::int64_t{index}).step();
  if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
  if (rc != SQLITE_ROW) return status_of(rc);
  copy_name(statement.bytes(0), name);
  copy_data(static_cast<DWORD>(statement.integer(1)), statement.bytes(2), data);
  cursor = Cursor{now, true, index, {}, statement.integer(3)};
  return ERROR_SUCCESS;
}

}  // namespace winreg
