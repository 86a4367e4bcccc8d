#include "connection.h"

#include <cstddef>
#include <string>

namespace winreg {

namespace {

// How long a writer waits for another process's transaction.
constexpr int kBusyTimeoutMs = 30000;

// The log is cut back to this size after a checkpoint, so that a large
// write leaves no large log behind.
constexpr int kLogSizeLimit = 1 << 20;

}  // namespace

int set_up_connection(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The log files stay when the connection closes: a newer store may be
  // using them, and a user who may only read the store needs them there.
  int keep_logs = 1;
  int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep_logs);
  // A process that is killed loses nothing committed: the log is written
  // before each call returns; only a crash of the machine could.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    const std::string limit = "PRAGMA journal_size_limit = " + std::to_string(kLogSizeLimit);
    rc = sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr);
  }
  return rc;
}

void bind_bytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
  const void* data = bytes.empty() ? "" : bytes.data();
  sqlite3_bind_blob64(statement, index, data, bytes.size(), SQLITE_STATIC);
}

std::string_view column_bytes(sqlite3_stmt* statement, int column) {
  const void* bytes = sqlite3_column_blob(statement, column);
  auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  return bytes == nullptr ? std::string_view{} : std::string_view(static_cast<const char*>(bytes), size);
}

}  // namespace winreg
