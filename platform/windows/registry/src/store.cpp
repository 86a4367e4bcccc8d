#include "store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>

namespace winreg {

namespace {

// Marks a database as a registry store ("WREG"), so that no other database
// that happens to sit at the store's path is ever written to.
constexpr int kApplicationId = 0x57524547;

// How long a writer waits for another process's transaction.
constexpr int kBusyTimeoutMs = 30000;

constexpr const char* kTables =
    "CREATE TABLE keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"  // ids are never reused, so a stale id stays stale
    " parent INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " UNIQUE(parent, folded));"
    "CREATE TABLE vals("
    " seq INTEGER PRIMARY KEY,"  // the order of first writes: a new value always comes last
    " key INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE(key, folded));"
    "CREATE INDEX vals_by_key ON vals(key);";

// The status a SQLite result stands for.
LONG status_of(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ERROR_BUSY;
    case SQLITE_NOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ERROR_ACCESS_DENIED;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_NOTADB:
      return ERROR_BADDB;
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
      return ERROR_REGISTRY_CORRUPT;
    case SQLITE_CANTOPEN:
      return ERROR_CANTOPEN;
    case SQLITE_TOOBIG:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

LONG status_of_errno(int error) {
  if (error == ENOSPC || error == EDQUOT) return ERROR_DISK_FULL;
  if (error == EIO) return ERROR_REGISTRY_IO_FAILED;
  return ERROR_ACCESS_DENIED;
}

// Makes a complete, empty store at the store's path, unless another
// process has made one first. It is built under a name of its own and
// linked into place whole, so that no process ever sees a store half made.
LONG make_store(const Location& location) {
  const std::string temporary = location.file + ".new-" + std::to_string(::getpid());
  auto discard = [&temporary] {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((temporary + suffix).c_str());
  };
  discard();  // left by a process of the same id that was killed here
  int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return status_of_errno(errno);
  ::fchmod(fd, 0600);  // whatever the umask
  ::close(fd);

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The log mode lets readers go on while a writer writes; the file keeps
  // it, so it is set once, here.
  const std::string sql = std::string("PRAGMA journal_mode = WAL; BEGIN; ") + kTables +
                          "PRAGMA application_id = " + std::to_string(kApplicationId) + "; COMMIT;";
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  // Closing folds the log into the file, so the file alone is the store.
  if (int closed = sqlite3_close(db); rc == SQLITE_OK) rc = closed;
  LONG status = status_of(rc);
  if (status == ERROR_SUCCESS && ::link(temporary.c_str(), location.file.c_str()) != 0 && errno != EEXIST)
    status = status_of_errno(errno);
  discard();
  return status;
}

// A path as the path part of a file: URI.
std::string uri_path(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri;
  for (char byte : path) {
    auto c = static_cast<unsigned char>(byte);
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += byte;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri;
}

// Binds bytes as a blob; an empty one stays a zero-length blob, not NULL.
int bind_bytes(sqlite3_stmt* stmt, int index, const void* bytes, std::size_t size) {
  return sqlite3_bind_blob64(stmt, index, size == 0 ? "" : bytes, size, SQLITE_STATIC);
}

std::string_view column_bytes(sqlite3_stmt* stmt, int column) {
  const void* bytes = sqlite3_column_blob(stmt, column);
  auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
  return bytes == nullptr ? std::string_view{} : std::string_view(static_cast<const char*>(bytes), size);
}

void copy_name(std::string_view name, NameSink& sink) {
  sink.length = name.size();
  sink.copied = sink.buffer != nullptr && name.size() < sink.capacity;
  if (!sink.copied) return;
  if (!name.empty()) std::memcpy(sink.buffer, name.data(), name.size());
  sink.buffer[name.size()] = '\0';
}

void copy_data(DWORD type, std::string_view data, DataSink& sink) {
  sink.type = type;
  sink.size = data.size();
  sink.copied = sink.buffer != nullptr && data.size() <= sink.capacity;
  if (sink.copied && !data.empty()) std::memcpy(sink.buffer, data.data(), data.size());
}

// Resets a statement when a step of it is done with.
struct Reset {
  sqlite3_stmt* stmt;
  ~Reset() {
    if (stmt == nullptr) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

}  // namespace

enum Store::Query : int {
  kDataVersion,
  kHasTables,
  kKeyExists,
  kFindChild,
  kAddChild,
  kHasChildren,
  kRemoveValues,
  kRemoveKey,
  kFindValue,
  kPutValue,
  kChildAt,
  kChildAfter,
  kValueAt,
  kValueAfter,
  kBegin,
  kBeginWrite,
  kCommit,
  kRollback,
  kUpdateValue,
  kQueryCount
};

namespace {

constexpr const char* kSql[] = {
    "PRAGMA data_version",
    "SELECT count(*) FILTER (WHERE type = 'table' AND name IN ('keys', 'vals')), count(*) FROM sqlite_schema",
    "SELECT 1 FROM keys WHERE id = ?1",
    "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2",
    "INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)",
    "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1",
    "DELETE FROM vals WHERE key = ?1",
    "DELETE FROM keys WHERE id = ?1",
    "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2",
    "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)",
    "SELECT name, folded FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2",
    "SELECT name, folded FROM keys WHERE parent = ?1 AND folded > ?2 ORDER BY folded LIMIT 1",
    "SELECT name, type, data, seq FROM vals WHERE key = ?1 ORDER BY seq LIMIT 1 OFFSET ?2",
    "SELECT name, type, data, seq FROM vals WHERE key = ?1 AND seq > ?2 ORDER BY seq LIMIT 1",
    "BEGIN",
    "BEGIN IMMEDIATE",  // a writer waits here for another, never later
    "COMMIT",
    "ROLLBACK",
    "UPDATE vals SET type = ?3, data = ?4 WHERE key = ?1 AND folded = ?2",
};

}  // namespace

Store::Store(Location location) : location_(std::move(location)) {}

Store::~Store() { close(); }

void Store::close() {
  for (sqlite3_stmt*& stmt : statements_) {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
  tables_ = false;
  in_transaction_ = false;
  from_cache_ = false;
  cache_good_ = false;
  cache_.clear();
  data_version_ = -1;
  ++key_generation_;
  ++content_generation_;
}

sqlite3_stmt* Store::statement(Query query) {
  static_assert(std::size(kSql) == kQueryCount && kQueryCount == std::size(decltype(statements_){}));
  sqlite3_stmt*& stmt = statements_[query];
  if (stmt == nullptr)
    sqlite3_prepare_v3(db_, kSql[query], -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  return stmt;
}

LONG Store::prepare_failure() {
  LONG status = status_of(sqlite3_errcode(db_));
  return status == ERROR_SUCCESS ? ERROR_REGISTRY_IO_FAILED : status;
}

LONG Store::run(Query query) {
  sqlite3_stmt* stmt = statement(query);
  if (stmt == nullptr) return prepare_failure();
  Reset reset{stmt};
  return status_of(sqlite3_step(stmt));
}

LONG Store::run(const char* sql) { return status_of(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }

LONG Store::open(bool create) {
  if (create) {
    if (!make_folder(location_.folder)) return ERROR_ACCESS_DENIED;
    LONG status = make_store(location_);
    if (status != ERROR_SUCCESS) return status;
  }
  may_write_ = may_write(location_.file) && may_write(location_.folder);
  // A store this user may not write, with no writer at work on it (no
  // shared-memory file), is read as it lies: opened normally, SQLite would
  // leave log files in the folder that later writers trip over.
  frozen_ = !may_write_ && !file_exists(location_.file + "-shm");
  int flags = SQLITE_OPEN_NOMUTEX | (frozen_ ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE);
  std::string name = frozen_ ? "file:" + uri_path(location_.file) + "?immutable=1" : location_.file;
  // Never SQLITE_OPEN_CREATE: a file that vanished is not made again here.
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A process that is killed loses nothing committed: the log is written
    // before each call returns; only a crash of the machine could.
    rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  }
  LONG status = status_of(rc);
  // Reading the header and the schema, in one transaction, tells a store
  // from a file that is none, without writing anything.
  if (status == ERROR_SUCCESS) status = run(kBegin);
  if (status == ERROR_SUCCESS) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    int id = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    status = status_of(rc);
    if (status == ERROR_SUCCESS) {
      stmt = statement(kHasTables);
      Reset reset{stmt};
      rc = stmt == nullptr ? sqlite3_errcode(db_) : sqlite3_step(stmt);
      status = status_of(rc);
      int ours = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
      int all = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 1) : 0;
      if (status == ERROR_SUCCESS) {
        tables_ = id == kApplicationId && ours == 2;
        // Another program's database, or half of ours: never touch it.
        if (!tables_ && (id != 0 || all != 0)) status = ERROR_BADDB;
      }
    }
    if (!sqlite3_get_autocommit(db_)) run(kRollback);
  }
  if (status != ERROR_SUCCESS) {
    close();
    return status;
  }
  may_write_ = may_write_ && sqlite3_db_readonly(db_, "main") == 0;
  return ERROR_SUCCESS;
}

LONG Store::make_tables() {
  // Only an empty database that was already at the store's path comes
  // here; a store this code makes has its tables from the start.
  LONG status = run("PRAGMA journal_mode = WAL");
  if (status != ERROR_SUCCESS) return status;
  status = run("BEGIN IMMEDIATE");
  if (status != ERROR_SUCCESS) return status;
  sqlite3_stmt* stmt = statement(kHasTables);
  int ours = 0;
  int all = 0;
  {
    Reset reset{stmt};
    int rc = sqlite3_step(stmt);
    status = status_of(rc);
    if (rc == SQLITE_ROW) {
      ours = sqlite3_column_int(stmt, 0);
      all = sqlite3_column_int(stmt, 1);
    }
  }
  // Another process may have made them since this one looked.
  if (status == ERROR_SUCCESS && all != 0 && ours != 2) status = ERROR_BADDB;
  if (status == ERROR_SUCCESS && all == 0) {
    status = run(kTables);
    if (status == ERROR_SUCCESS) {
      status = run(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    }
  }
  if (status == ERROR_SUCCESS) status = run("COMMIT");
  if (status != ERROR_SUCCESS) {
    run("ROLLBACK");
    return status;
  }
  tables_ = true;
  return ERROR_SUCCESS;
}

bool Store::writable() {
  if (db_ != nullptr) return may_write_;
  if (file_exists(location_.file)) return may_write(location_.file) && may_write(location_.folder);
  return may_make_store_in(location_.folder);
}

LONG Store::look_for_changes() {
  sqlite3_stmt* stmt = statement(kDataVersion);
  if (stmt == nullptr) return status_of(sqlite3_errcode(db_));
  Reset reset{stmt};
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) return status_of(rc);
  std::int64_t version = sqlite3_column_int64(stmt, 0);
  if (version != data_version_) {
    data_version_ = version;
    ++key_generation_;
    ++content_generation_;
  }
  return ERROR_SUCCESS;
}

LONG Store::begin(bool write) {
  removed_key_ = false;
  writing_ = write;
  // A writer came to a store read as it lay: read it properly from now on.
  if (db_ != nullptr && frozen_ && file_exists(location_.file + "-shm")) close();
  if (db_ == nullptr) {
    bool exists = file_exists(location_.file);
    if (!exists && !write) return ERROR_SUCCESS;  // nothing stored yet
    if (write && !exists && !may_make_store_in(location_.folder)) return ERROR_ACCESS_DENIED;
    LONG status = open(!exists);
    if (status != ERROR_SUCCESS) return status;
  }
  if (write && !may_write_) return ERROR_ACCESS_DENIED;
  if (write && !tables_) {
    LONG status = make_tables();
    if (status != ERROR_SUCCESS) return status;
  }
  // Nothing committed since the cache was filled: answer from it, and
  // start a transaction only if the call needs more.
  LogHeader before{};
  bool shared_log = !write && read_log_header(before);
  if (shared_log && cache_good_ && before == log_header_) {
    from_cache_ = true;
    return ERROR_SUCCESS;
  }
  LONG status = run(write ? kBeginWrite : kBegin);
  if (status != ERROR_SUCCESS) return status;
  in_transaction_ = true;
  status = look_for_changes();
  // The log header unchanged across the start of the transaction shows
  // that the transaction reads the store as that header describes it.
  LogHeader after{};
  bool settled = shared_log && status == ERROR_SUCCESS && read_log_header(after) && after == before;
  if (!settled || before != log_header_) cache_.clear();
  cache_good_ = settled;
  if (settled) log_header_ = before;
  if (status == ERROR_SUCCESS && !tables_) {
    // Another process may have made the tables since.
    sqlite3_stmt* stmt = statement(kHasTables);
    if (stmt == nullptr) return prepare_failure();
    Reset reset{stmt};
    int rc = sqlite3_step(stmt);
    status = status_of(rc);
    if (rc == SQLITE_ROW) tables_ = sqlite3_column_int(stmt, 0) == 2;
  }
  if (status != ERROR_SUCCESS) end();
  return status;
}

LONG Store::commit() {
  if (!in_transaction_) return ERROR_SUCCESS;
  LONG status = run(kCommit);
  if (status != ERROR_SUCCESS) {
    end();
    return status;
  }
  in_transaction_ = false;
  if (writing_) {
    ++content_generation_;
    if (removed_key_) ++key_generation_;
    cache_.clear();
    cache_good_ = false;
  }
  return ERROR_SUCCESS;
}

void Store::end() {
  from_cache_ = false;
  if (!in_transaction_) return;
  in_transaction_ = false;
  if (!sqlite3_get_autocommit(db_)) run(kRollback);
}

bool Store::read_log_header(LogHeader& header) {
  if (db_ == nullptr || frozen_) return false;
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
      file->pMethods == nullptr || file->pMethods->iVersion < 2 || file->pMethods->xShmMap == nullptr)
    return false;
  // The first region of the shared memory, if this connection has it.
  volatile void* region = nullptr;
  if (file->pMethods->xShmMap(file, 0, 32768, 0, &region) != SQLITE_OK || region == nullptr) return false;
  // The header is kept twice, one copy after the other; a writer changes
  // both, so copies that differ mean a commit in progress.
  auto words = static_cast<volatile const std::uint32_t*>(region);
  std::atomic_thread_fence(std::memory_order_acquire);
  for (std::size_t i = 0; i < header.size(); ++i) header[i] = words[i];
  for (std::size_t i = 0; i < header.size(); ++i)
    if (words[header.size() + i] != header[i]) return false;
  return true;
}

LONG Store::ensure_transaction() {
  if (!from_cache_) return ERROR_SUCCESS;
  from_cache_ = false;
  LONG status = run(kBegin);
  if (status != ERROR_SUCCESS) return status;
  in_transaction_ = true;
  status = look_for_changes();
  LogHeader now{};
  if (status != ERROR_SUCCESS || !read_log_header(now) || now != log_header_) {
    // A commit came between: this call reads the newer store, uncached.
    cache_.clear();
    cache_good_ = false;
  }
  return status;
}

LONG Store::key_exists(std::int64_t key, bool& exists) {
  exists = false;
  if (LONG status = ensure_transaction(); status != ERROR_SUCCESS) return status;
  if (!tables_) return ERROR_SUCCESS;
  sqlite3_stmt* stmt = statement(kKeyExists);
  if (stmt == nullptr) return prepare_failure();
  Reset reset{stmt};
  sqlite3_bind_int64(stmt, 1, key);
  int rc = sqlite3_step(stmt);
  exists = rc == SQLITE_ROW;
  return status_of(rc);
}

LONG Store::find_child(std::int64_t parent, std::string_view folded, std::int64_t& child) {
  if (caching()) {
    if (std::optional<std::int64_t> known = cache_.child(parent, folded)) {
      if (*known == ReadCache::kNoChild) return ERROR_FILE_NOT_FOUND;
      child = *known;
      return ERROR_SUCCESS;
    }
  }
  if (LONG status = ensure_transaction(); status != ERROR_SUCCESS) return status;
  if (!tables_) return ERROR_FILE_NOT_FOUND;
  sqlite3_stmt* stmt = statement(kFindChild);
  if (stmt == nullptr) return prepare_failure();
  Reset reset{stmt};
  sqlite3_bind_int64(stmt, 1, parent);
  bind_bytes(stmt, 2, folded.data(), folded.size());
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) child = sqlite3_column_int64(stmt, 0);
  if (caching() && (rc == SQLITE_ROW || rc == SQLITE_DONE))
    cache_.put_child(parent, folded, rc == SQLITE_ROW ? child : ReadCache::kNoChild);
  if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  return status_of(rc);
}

LONG Store::add_child(std::int64_t parent, std::string_view name, std::string_view folded, std::int64_t& child) {
  sqlite3_stmt* stmt = statement(kAddChild);
  if (stmt == nullptr) return prepare_failure();
  Reset reset{stmt};
  sqlite3_bind_int64(stmt, 1, parent);
  bind_bytes(stmt, 2, name.data(), name.size());
  bind_bytes(stmt, 3, folded.data(), folded.size());
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) child = sqlite3_last_insert_rowid(db_);
  return status_of(rc);
}

LONG Store::has_children(std::int64_t key, bool& any) {
  any = false;
  if (LONG status = ensure_transaction(); status != ERROR_SUCCESS) return status;
  if (!tables_) return ERROR_SUCCESS;
  sqlite3_stmt* stmt = statement(kHasChildren);
  if (stmt == nullptr) return prepare_failure();
  Reset reset{stmt};
  sqlite3_bind_int64(stmt, 1, key);
  int rc = sqlite3_step(stmt);
  any = rc == SQLITE_ROW;
  return status_of(rc);
}

LONG Store::remove_key(std::int64_t key) {
  for (Query query : {kRemoveValues, kRemoveKey}) {
    sqlite3_stmt* stmt = statement(query);
    if (stmt == nullptr) return prepare_failure();
    Reset reset{stmt};
    sqlite3_bind_int64(stmt, 1, key);
    LONG status = status_of(sqlite3_step(stmt));
    if (status != ERROR_SUCCESS) return status;
  }
  removed_key_ = true;
  return ERROR_SUCCESS;
}

LONG Store::find_value(std::int64_t key, std::string_view folded, DataSink& data) {
  if (caching()) {
    if (const ReadCache::Value* known = cache_.value(key, folded)) {
      if (!known->found) return ERROR_FILE_NOT_FOUND;
      copy_data(known->type, known->data, data);
      return ERROR_SUCCESS;
    }
  }
  if (LONG status = ensure_transaction(); status != ERROR_SUCCESS) return status;
  if (!tables_) return ERROR_FILE_NOT_FOUND;
  sqlite3_stmt* stmt = statement(kFindValue);
  if (stmt == nullptr) return prepare_failure();
  Reset reset{stmt};
  sqlite3_bind_int64(stmt, 1, key);
  bind_bytes(stmt, 2, folded.data(), folded.size());
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) copy_data(static_cast<DWORD>(sqlite3_column_int64(stmt, 0)), column_bytes(stmt, 1), data);
  if (caching() && rc == SQLITE_DONE) cache_.put_value(key, folded, {});
  if (caching() && rc == SQLITE_ROW)
    cache_.put_value(key, folded, {true, data.type, std::string(column_bytes(stmt, 1))});
  if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  return status_of(rc);
}

LONG Store::put_value(std::int64_t key, std::string_view name, std::string_view folded, DWORD type,
                      const BYTE* data, std::size_t size) {
  // Most writes replace a value: that touches one row and no index.
  {
    sqlite3_stmt* stmt = statement(kUpdateValue);
    if (stmt == nullptr) return prepare_failure();
    Reset reset{stmt};
    sqlite3_bind_int64(stmt, 1, key);
    bind_bytes(stmt, 2, folded.data(), folded.size());
    sqlite3_bind_int64(stmt, 3, type);
    bind_bytes(stmt, 4, data, size);
    LONG status = status_of(sqlite3_step(stmt));
    if (status != ERROR_SUCCESS || sqlite3_changes(db_) > 0) return status;
  }
  sqlite3_stmt* stmt = statement(kPutValue);
  if (stmt == nullptr) return prepare_failure();
  Reset reset{stmt};
  sqlite3_bind_int64(stmt, 1, key);
  bind_bytes(stmt, 2, name.data(), name.size());
  bind_bytes(stmt, 3, folded.data(), folded.size());
  sqlite3_bind_int64(stmt, 4, type);
  bind_bytes(stmt, 5, data, size);
  return status_of(sqlite3_step(stmt));
}

LONG Store::child_at(std::int64_t parent, DWORD index, Cursor& cursor, NameSink& name) {
  if (LONG status = ensure_transaction(); status != ERROR_SUCCESS) return status;
  if (!tables_) return ERROR_NO_MORE_ITEMS;
  bool next = cursor.valid && cursor.generation == content_generation_ && index == cursor.index + 1;
  sqlite3_stmt* stmt = statement(next ? kChildAfter : kChildAt);
  if (stmt == nullptr) return prepare_failure();
  Reset reset{stmt};
  sqlite3_bind_int64(stmt, 1, parent);
  if (next)
    bind_bytes(stmt, 2, cursor.folded.data(), cursor.folded.size());
  else
    sqlite3_bind_int64(stmt, 2, index);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
  if (rc != SQLITE_ROW) return status_of(rc);
  copy_name(column_bytes(stmt, 0), name);
  cursor = Cursor{content_generation_, true, index, std::string(column_bytes(stmt, 1)), 0};
  return ERROR_SUCCESS;
}

LONG Store::value_at(std::int64_t key, DWORD index, Cursor& cursor, NameSink& name, DataSink& data) {
  if (LONG status = ensure_transaction(); status != ERROR_SUCCESS) return status;
  if (!tables_) return ERROR_NO_MORE_ITEMS;
  bool next = cursor.valid && cursor.generation == content_generation_ && index == cursor.index + 1;
  sqlite3_stmt* stmt = statement(next ? kValueAfter : kValueAt);
  if (stmt == nullptr) return prepare_failure();
  Reset reset{stmt};
  sqlite3_bind_int64(stmt, 1, key);
  sqlite3_bind_int64(stmt, 2, next ? cursor.seq : static_cast<std::int64_t>(index));
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
  if (rc != SQLITE_ROW) return status_of(rc);
  copy_name(column_bytes(stmt, 0), name);
  copy_data(static_cast<DWORD>(sqlite3_column_int64(stmt, 1)), column_bytes(stmt, 2), data);
  cursor = Cursor{content_generation_, true, index, {}, sqlite3_column_int64(stmt, 3)};
  return ERROR_SUCCESS;
}

}  // namespace winreg
