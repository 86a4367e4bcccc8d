#include "bare_connection.h"

#include <cstdio>
#include <cstdlib>

#include "connection.h"

namespace bench {

namespace {

[[noreturn]] void fail(sqlite3* db, const char* what) {
  std::fprintf(stderr, "registry_bench: %s: %s\n", what, db == nullptr ? "no connection" : sqlite3_errmsg(db));
  std::abort();
}

}  // namespace

BareConnection::BareConnection(const std::string& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    fail(db_, "opening the store");
  // Set up as the store sets up its own connections.
  if (winreg::set_up_connection(db_) != SQLITE_OK) fail(db_, "setting up the connection");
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

std::string_view Step::bytes(int column) const { return winreg::column_bytes(statement_, column); }

void Step::bind(int index, std::int64_t number) { sqlite3_bind_int64(statement_, index, number); }

void Step::bind(int index, std::string_view bytes) { winreg::bind_bytes(statement_, index, bytes); }

void Step::finish_step() {
  rc_ = sqlite3_step(statement_);
  if (rc_ != SQLITE_ROW && rc_ != SQLITE_DONE) fail(sqlite3_db_handle(statement_), sqlite3_sql(statement_));
}

}  // namespace bench
