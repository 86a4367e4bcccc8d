// What makes a database a registry store: its marker and its tables.
#pragma once

namespace winreg {

// Marks a database as a registry store ("WREG"), so that no other database
// that happens to sit at the store's path is ever written to.
inline constexpr int kApplicationId = 0x57524547;

// A key's id is never reused, so a handle on a deleted key stays stale.
// Values keep the order of their first writes: a new value comes last.
// Names are compared in their folded form.
inline constexpr const char* kSchema =
    "CREATE TABLE keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " UNIQUE(parent, folded));"
    "CREATE TABLE vals("
    " seq INTEGER PRIMARY KEY,"
    " key INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE(key, folded));"
    "CREATE INDEX vals_by_key ON vals(key);";

}  // namespace winreg
