// The statements the registry's store runs, prepared on the bench's own
// connection.
#pragma once

#include <sqlite3.h>

#include <cstdint>

#include "bare_connection.h"
#include "handles.h"
#include "statements.h"

namespace bench {

// The id of the current user's root key in the store's schema.
inline constexpr std::int64_t kRootId = winreg::kRootKey;

struct StoreSql {
  explicit StoreSql(BareConnection& bare)
      : begin(bare.prepare(winreg::sql::kBegin)),
        begin_write(bare.prepare(winreg::sql::kBeginWrite)),
        commit(bare.prepare(winreg::sql::kCommit)),
        rollback(bare.prepare(winreg::sql::kRollback)),
        data_version(bare.prepare(winreg::sql::kDataVersion)),
        key_exists(bare.prepare(winreg::sql::kKeyExists)),
        find_child(bare.prepare(winreg::sql::kFindChild)),
        add_child(bare.prepare(winreg::sql::kAddChild)),
        has_children(bare.prepare(winreg::sql::kHasChildren)),
        remove_values(bare.prepare(winreg::sql::kRemoveValues)),
        remove_key(bare.prepare(winreg::sql::kRemoveKey)),
        find_value(bare.prepare(winreg::sql::kFindValue)),
        update_value(bare.prepare(winreg::sql::kUpdateValue)),
        add_value(bare.prepare(winreg::sql::kAddValue)),
        child_at(bare.prepare(winreg::sql::kChildAt)),
        child_after(bare.prepare(winreg::sql::kChildAfter)),
        value_at(bare.prepare(winreg::sql::kValueAt)),
        value_after(bare.prepare(winreg::sql::kValueAfter)) {}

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
