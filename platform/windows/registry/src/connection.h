// What every connection to a store file shares: how it is set up when
// opened, and how names and data go into and come out of its statements.
#pragma once

#include <sqlite3.h>

#include <string_view>

namespace winreg {

// Sets up a connection just opened on a store file; SQLite's result code.
int set_up_connection(sqlite3* db);

// Binds bytes as a blob; no bytes stay a zero-length blob, not NULL. The
// bytes must outlive the statement's step.
void bind_bytes(sqlite3_stmt* statement, int index, std::string_view bytes);

// A blob column's bytes, valid until the statement is stepped or reset.
std::string_view column_bytes(sqlite3_stmt* statement, int column);

}  // namespace winreg
