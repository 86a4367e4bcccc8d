// A SQLite connection of the bench's own on the registry's store file, set
// up as the store sets up its own, to time the statements a registry call
// runs without the call around them.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

class BareConnection {
 public:
  // Opens `file`, which must hold a store already; stops the bench when it
  // cannot.
  explicit BareConnection(const std::string& file);
  ~BareConnection();
  BareConnection(const BareConnection&) = delete;
  BareConnection& operator=(const BareConnection&) = delete;

  // `sql` prepared once, for as long as the connection lasts.
  sqlite3_stmt* prepare(const char* sql);

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

// One step of a prepared statement with its parameters bound, as the store
// takes it: reset and its bindings cleared when it goes out of scope. Stops
// the bench on anything but a row or the end.
class Step {
 public:
  template <typename... Params>
  explicit Step(sqlite3_stmt* statement, const Params&... params) : statement_(statement) {
    int index = 0;
    (bind(++index, params), ...);
    finish_step();
  }
  ~Step();
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

  bool row() const { return rc_ == SQLITE_ROW; }
  std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
  std::string_view bytes(int column) const;

 private:
  void bind(int index, std::int64_t number);
  // Bytes as a blob, as the store binds names and data.
  void bind(int index, std::string_view bytes);
  void finish_step();

  sqlite3_stmt* statement_;
  int rc_ = SQLITE_OK;
};

}  // namespace bench
