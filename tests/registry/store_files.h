// What the process-level tests look at on disk: a store's own verdict on
// itself, and a folder's entries as they are, to show that nothing changed.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/temp_dir.h"

namespace registry_test {

// PRAGMA integrity_check of the database at `file`, read-only: "ok" for a
// sound one.
inline std::string integrity(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
  std::string result =
      sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

// One entry of a folder as lstat sees it, with its bytes (a link: where it
// points).
struct Entry {
  unsigned mode = 0;
  unsigned uid = 0;
  unsigned gid = 0;
  std::string content;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// The folder itself as ".", and each entry by name.
inline std::map<std::string, Entry> snapshot(const std::string& folder) {
  std::map<std::string, Entry> out;
  struct stat self {};
  if (::lstat(folder.c_str(), &self) == 0) out["."] = {self.st_mode, self.st_uid, self.st_gid, {}};
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    struct stat info {};
    if (::lstat(item.path().c_str(), &info) != 0) continue;
    Entry entry{info.st_mode, info.st_uid, info.st_gid, {}};
    if (S_ISLNK(info.st_mode))
      entry.content = std::filesystem::read_symlink(item.path()).string();
    else if (S_ISREG(info.st_mode))
      entry.content = test_support::read_file(item.path());
    out[item.path().filename().string()] = entry;
  }
  return out;
}

}  // namespace registry_test
