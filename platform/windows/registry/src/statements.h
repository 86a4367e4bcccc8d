// Every SQL statement the store runs, in one place: the store prepares them,
// and the registry benchmark times them bare beside the calls that run them.
// Each is one array for the whole program, so its address names it: the
// store keeps each statement prepared under that address.
#pragma once

namespace winreg::sql {

inline constexpr char kBegin[] = "BEGIN";
inline constexpr char kBeginWrite[] = "BEGIN IMMEDIATE";  // a writer waits here for another, never later
inline constexpr char kCommit[] = "COMMIT";
inline constexpr char kRollback[] = "ROLLBACK";
inline constexpr char kDataVersion[] = "PRAGMA data_version";
inline constexpr char kApplicationId[] = "PRAGMA application_id";
inline constexpr char kTableCount[] =
    "SELECT count(*) FILTER (WHERE type = 'table' AND name IN ('keys', 'vals')) FROM sqlite_schema";
inline constexpr char kKeyExists[] = "SELECT 1 FROM keys WHERE id = ?1";
inline constexpr char kFindChild[] = "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2";
inline constexpr char kAddChild[] = "INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)";
inline constexpr char kHasChildren[] = "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1";
inline constexpr char kRemoveValues[] = "DELETE FROM vals WHERE key = ?1";
inline constexpr char kRemoveKey[] = "DELETE FROM keys WHERE id = ?1";
inline constexpr char kFindValue[] = "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2";
inline constexpr char kUpdateValue[] = "UPDATE vals SET type = ?3, data = ?4 WHERE key = ?1 AND folded = ?2";
inline constexpr char kAddValue[] = "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)";
inline constexpr char kChildAt[] =
    "SELECT name, folded FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2";
inline constexpr char kChildAfter[] =
    "SELECT name, folded FROM keys WHERE parent = ?1 AND folded > ?2 ORDER BY folded LIMIT 1";
inline constexpr char kValueAt[] =
    "SELECT name, type, data, seq FROM vals WHERE key = ?1 ORDER BY seq LIMIT 1 OFFSET ?2";
inline constexpr char kValueAfter[] =
    "SELECT name, type, data, seq FROM vals WHERE key = ?1 AND seq > ?2 ORDER BY seq LIMIT 1";

}  // namespace winreg::sql
