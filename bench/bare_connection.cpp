#include "bare_connection.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// The store's own settings: the log is in WAL mode in the file itself, so
// only what each connection sets for itself is repeated here.
constexpr int kBusyTimeoutMs = 30000;
constexpr const char* kSettings = "PRAGMA synchronous = NORMAL; PRAGMA journal_size_limit = 1048576";

[[noreturn]] void fail(sqlite3* db, const char* what) {
  std::fprintf(stderr, "registry_bench: %s: %s\n", what, db == nullptr ? "no connection" : sqlite3_errmsg(db));
  std::abort();
}

}  // namespace

BareConnection::BareConnection(const std::string& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    fail(db_, "opening the store");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  int keep_logs = 1;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep_logs) != SQLITE_OK ||
      sqlite3_exec(db_, kSettings, nullptr, nullptr, nullptr) != SQLITE_OK)
    fail(db_, "setting up the connection");
}

BareConnection::~BareConnection() {
  for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

sqlite3_stmt* BareConnection::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) fail(db_, sql);
  statements_.push_back(statement);
  return statement;
}

Step::~Step() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::string_view Step::bytes(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
  return bytes == nullptr ? std::string_view{} : std::string_view(static_cast<const char*>(bytes), size);
}

void Step::bind(int index, std::int64_t number) { sqlite3_bind_int64(statement_, index, number); }

void Step::bind(int index, std::string_view bytes) {
  sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_STATIC);
}

void Step::finish_step() {
  rc_ = sqlite3_step(statement_);
  if (rc_ != SQLITE_ROW && rc_ != SQLITE_DONE) fail(sqlite3_db_handle(statement_), sqlite3_sql(statement_));
}

}  // namespace bench
