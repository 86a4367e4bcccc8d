// The statements the registry's store runs, word for word, prepared on the
// bench's own connection.
#pragma once

#include <sqlite3.h>

#include <cstdint>

#include "bare_connection.h"

namespace bench {

// The id of the current user's root key in the store's schema.
inline constexpr std::int64_t kRootId = 0;

struct StoreSql {
  explicit StoreSql(BareConnection& bare)
      : begin(bare.prepare("BEGIN")),
        begin_write(bare.prepare("BEGIN IMMEDIATE")),
        commit(bare.prepare("COMMIT")),
        rollback(bare.prepare("ROLLBACK")),
        data_version(bare.prepare("PRAGMA data_version")),
        key_exists(bare.prepare("SELECT 1 FROM keys WHERE id = ?1")),
        find_child(bare.prepare("SELECT id FROM keys WHERE parent = ?1 AND folded = ?2")),
        add_child(bare.prepare("INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)")),
        has_children(bare.prepare("SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1")),
        remove_values(bare.prepare("DELETE FROM vals WHERE key = ?1")),
        remove_key(bare.prepare("DELETE FROM keys WHERE id = ?1")),
        find_value(bare.prepare("SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2")),
        update_value(bare.prepare("UPDATE vals SET type = ?3, data = ?4 WHERE key = ?1 AND folded = ?2")),
        add_value(bare.prepare("INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)")),
        child_at(bare.prepare("SELECT name, folded FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2")),
        child_after(
            bare.prepare("SELECT name, folded FROM keys WHERE parent = ?1 AND folded > ?2 ORDER BY folded LIMIT 1")),
        value_at(
            bare.prepare("SELECT name, type, data, seq FROM vals WHERE key = ?1 ORDER BY seq LIMIT 1 OFFSET ?2")),
        value_after(
            bare.prepare("SELECT name, type, data, seq FROM vals WHERE key = ?1 AND seq > ?2 ORDER BY seq LIMIT 1")) {}

  sqlite3_stmt* begin;
  sqlite3_stmt* begin_write;
  sqlite3_stmt* commit;
  sqlite3_stmt* rollback;
  sqlite3_stmt* data_version;
  sqlite3_stmt* key_exists;
  sqlite3_stmt* find_child;
  sqlite3_stmt* add_child;
  sqlite3_stmt* has_children;
  sqlite3_stmt* remove_values;
  sqlite3_stmt* remove_key;
  sqlite3_stmt* find_value;
  sqlite3_stmt* update_value;
  sqlite3_stmt* add_value;
  sqlite3_stmt* child_at;
  sqlite3_stmt* child_after;
  sqlite3_stmt* value_at;
  sqlite3_stmt* value_after;
};

}  // namespace bench
