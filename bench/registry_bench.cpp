// The ten registry functions on a warm store of their own, each timed beside
// the bare SQLite statements it runs: on a connection of the bench's own to
// the same file, in a transaction of their own begun as the call begins it,
// prepared once. What a call costs beyond them is the registry's own work:
// its arguments, handles and names, and looking at which file the store's
// path names. Keys with 10 and 100,000 entries show that reading and writing
// by name does not slow down with a key's size, and that a walk by position
// costs the same per entry. The store lives in a temporary folder that is
// removed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bare_connection.h"
#include "paired_cases.h"
#include "store_sql.h"
#include "names.h"

namespace {

using bench::BareConnection;
using bench::PairedCase;
using bench::Step;
using bench::StoreSql;

constexpr long kSmall = 10;
constexpr long kLarge = 100000;
constexpr const char* kQuelvarPath = "Software\\Tavrin\\Quelvar";

const BYTE* bytes(std::string_view text) { return reinterpret_cast<const BYTE*>(text.data()); }

using winreg::fold;

// The added 100000 keeps names equally long, so name length does not differ between the small and
// the large key: 5 gives "Entry100005" and 99999 gives "Entry199999".
std::string entry_name(long i) { return "Entry" + std::to_string(100000 + i); }

// A call that fails leaves nothing worth timing.
void expect(LONG status, LONG wanted = ERROR_SUCCESS) {
  if (status == wanted) return;
  std::fprintf(stderr, "registry_bench: status %ld where %ld was expected\n", static_cast<long>(status),
               static_cast<long>(wanted));
  std::abort();
}

void expect_walked(long seen, long count) {
  if (seen == count) return;
  std::fprintf(stderr, "registry_bench: a walk saw %ld of %ld entries\n", seen, count);
  std::abort();
}

// A path's levels in the form the store looks them up in.
std::vector<std::string> folded_levels(const std::string& path) {
  std::vector<std::string_view> split;
  expect(winreg::split_path(path.c_str(), split));
  std::vector<std::string> levels;
  for (std::string_view level : split) levels.push_back(fold(level));
  return levels;
}

// A key as both sides reach it: an open handle for the calls, its id and its
// path's folded levels for the bare statements.
struct Key {
  HKEY handle = nullptr;
  std::int64_t id = 0;
  std::vector<std::string> levels;
};

// What the cases share, made before any of them runs.
struct Fixture {
  std::string folder;
  std::unique_ptr<BareConnection> bare;
  std::unique_ptr<StoreSql> sql;
  Key quelvar;      // the program's own key, with its default value
  Key tavrin;       // its parent, where a key is made and deleted
  Key values[2];    // kSmall and kLarge values
  Key sub_keys[2];  // kSmall and kLarge sub-keys

  const Key& with_values(long count) const { return values[count == kSmall ? 0 : 1]; }
  const Key& with_sub_keys(long count) const { return sub_keys[count == kSmall ? 0 : 1]; }

  Key key(const std::string& path) {
    Key key;
    expect(RegCreateKeyA(HKEY_CURRENT_USER, path.c_str(), &key.handle));
    key.levels = folded_levels(path);
    key.id = bench::kRootId;
    for (const std::string& level : key.levels) {
      Step step(sql->find_child, key.id, std::string_view(level));
      if (!step.row()) std::abort();
      key.id = step.integer(0);
    }
    return key;
  }

  // `count` values or sub-keys, written with the store's own statements in
  // one transaction of the bare connection: what as many calls would write,
  // without a transaction for each.
  void fill(const Key& key, long count, bool as_sub_keys) {
    Step begin(sql->begin_write);
    for (long i = 0; i < count; ++i) {
      const std::string name = entry_name(i);
      const std::string folded = fold(name);
      if (as_sub_keys) {
        Step add(sql->add_child, key.id, std::string_view(name), std::string_view(folded));
      } else {
        Step add(sql->add_value, key.id, std::string_view(name), std::string_view(folded), std::int64_t{REG_SZ},
                 std::string_view(name));
      }
    }
    Step commit(sql->commit);
  }

  void make() {
    folder = (std::filesystem::temp_directory_path() / "registry-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    ::setenv("WINREG_HOME", folder.c_str(), 1);
    // The first change makes the store; then the bench's own connection
    // opens it.
    HKEY made = nullptr;
    const std::string text = "The default value";
    expect(RegCreateKeyA(HKEY_CURRENT_USER, kQuelvarPath, &made));
    expect(RegSetValueExA(made, nullptr, 0, REG_SZ, bytes(text), static_cast<DWORD>(text.size())));
    expect(RegCloseKey(made));
    bare = std::make_unique<BareConnection>(folder + "/registry.db");
    sql = std::make_unique<StoreSql>(*bare);
    quelvar = key(kQuelvarPath);
    tavrin = key("Software\\Tavrin");
    for (int i = 0; i < 2; ++i) {
      long count = i == 0 ? kSmall : kLarge;
      values[i] = key("Big\\Values" + std::to_string(count));
      fill(values[i], count, false);
      sub_keys[i] = key("Big\\Keys" + std::to_string(count));
      fill(sub_keys[i], count, true);
    }
  }

  void remove() {
    sql.reset();
    bare.reset();
    std::filesystem::remove_all(folder);
  }
};

Fixture fixture;

// The bare side of a call: its statements in one transaction, which a read
// call, having changed nothing, ends by rolling back.
template <typename Statements>
void transaction(sqlite3_stmt* begin, sqlite3_stmt* end, Statements statements) {
  { Step step(begin); }
  statements(*fixture.sql);
  { Step step(end); }
}

template <typename Lookups>
void read_transaction(Lookups lookups) {
  transaction(fixture.sql->begin, fixture.sql->rollback, lookups);
}

template <typename Changes>
void write_transaction(Changes changes) {
  transaction(fixture.sql->begin_write, fixture.sql->commit, changes);
}

// A path's levels looked up from the root down; the root needs no check
// that it exists.
std::int64_t find_levels(StoreSql& sql, const std::vector<std::string>& levels) {
  std::int64_t id = bench::kRootId;
  for (const std::string& level : levels) id = Step(sql.find_child, id, std::string_view(level)).integer(0);
  return id;
}

// A value's type and data, or a name with its zero, copied out of the row
// as a call copies them into its caller's buffers.
void copy_value(const Step& step, int type_column, int data_column, BYTE* buffer) {
  DWORD type = static_cast<DWORD>(step.integer(type_column));
  std::string_view data = step.bytes(data_column);
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  benchmark::DoNotOptimize(type);
  benchmark::DoNotOptimize(buffer);
}

void copy_name(const Step& step, int column, char* buffer) {
  std::string_view name = step.bytes(column);
  std::memcpy(buffer, name.data(), name.size());
  buffer[name.size()] = '\0';
  benchmark::DoNotOptimize(buffer);
}

void open_path_bare() {
  read_transaction([](StoreSql& sql) { find_levels(sql, fixture.quelvar.levels); });
}

void add_path_cases(std::vector<PairedCase>& cases) {
  cases.push_back({"RegOpenKeyExA of a three-level path + RegCloseKey",
                   [] {
                     HKEY key = nullptr;
                     expect(RegOpenKeyExA(HKEY_CURRENT_USER, kQuelvarPath, 0, KEY_ALL_ACCESS, &key));
                     expect(RegCloseKey(key));
                   },
                   open_path_bare});
  cases.push_back({"RegOpenKeyA of a three-level path + RegCloseKey",
                   [] {
                     HKEY key = nullptr;
                     expect(RegOpenKeyA(HKEY_CURRENT_USER, kQuelvarPath, &key));
                     expect(RegCloseKey(key));
                   },
                   open_path_bare});
  // A key that is there already is opened in a write transaction all the
  // same, which commits nothing.
  cases.push_back({"RegCreateKeyA of an existing three-level path + RegCloseKey",
                   [] {
                     HKEY key = nullptr;
                     expect(RegCreateKeyA(HKEY_CURRENT_USER, kQuelvarPath, &key));
                     expect(RegCloseKey(key));
                   },
                   [] { write_transaction([](StoreSql& sql) { find_levels(sql, fixture.quelvar.levels); }); }});
  cases.push_back({"RegQueryValueA of a three-level path",
                   [] {
                     char buffer[1024];
                     LONG size = sizeof buffer;
                     expect(RegQueryValueA(HKEY_CURRENT_USER, kQuelvarPath, buffer, &size));
                   },
                   [] {
                     read_transaction([](StoreSql& sql) {
                       std::int64_t id = find_levels(sql, fixture.quelvar.levels);
                       BYTE buffer[1024];
                       copy_value(Step(sql.find_value, id, std::string_view{}), 0, 1, buffer);
                     });
                   }});
  // Two write transactions: the one adds the key, the other removes it.
  cases.push_back({"RegCreateKeyA of a new key + RegCloseKey + RegDeleteKeyA",
                   [] {
                     HKEY key = nullptr;
                     expect(RegCreateKeyA(fixture.tavrin.handle, "Fresh", &key));
                     expect(RegCloseKey(key));
                     expect(RegDeleteKeyA(fixture.tavrin.handle, "Fresh"));
                   },
                   [] {
                     const std::int64_t parent = fixture.tavrin.id;
                     const std::string name = "Fresh";
                     const std::string folded = fold(name);
                     write_transaction([&](StoreSql& sql) {
                       { Step exists(sql.key_exists, parent); }
                       { Step find(sql.find_child, parent, std::string_view(folded)); }
                       Step add(sql.add_child, parent, std::string_view(name), std::string_view(folded));
                     });
                     write_transaction([&](StoreSql& sql) {
                       { Step exists(sql.key_exists, parent); }
                       std::int64_t id = Step(sql.find_child, parent, std::string_view(folded)).integer(0);
                       { Step children(sql.has_children, id); }
                       { Step values(sql.remove_values, id); }
                       Step key(sql.remove_key, id);
                     });
                   },
                   1, 10});
}

// By name in a key of `count` entries: the entry half way along.
void add_by_name_cases(std::vector<PairedCase>& cases, long count) {
  const std::string size = " by name, key with " + std::to_string(count);
  const std::string name = entry_name(count / 2);
  const std::string folded = fold(name);
  const Key& values = fixture.with_values(count);
  const Key& sub_keys = fixture.with_sub_keys(count);
  cases.push_back({"RegQueryValueExA" + size + " values",
                   [name, &values] {
                     BYTE buffer[64];
                     DWORD type = 0;
                     DWORD length = sizeof buffer;
                     expect(RegQueryValueExA(values.handle, name.c_str(), nullptr, &type, buffer, &length));
                   },
                   [folded, &values] {
                     read_transaction([&](StoreSql& sql) {
                       { Step exists(sql.key_exists, values.id); }
                       BYTE buffer[64];
                       copy_value(Step(sql.find_value, values.id, std::string_view(folded)), 0, 1, buffer);
                     });
                   }});
  cases.push_back({"RegSetValueExA" + size + " values",
                   [name, &values] {
                     expect(RegSetValueExA(values.handle, name.c_str(), 0, REG_SZ, bytes(name),
                                           static_cast<DWORD>(name.size())));
                   },
                   [name, folded, &values] {
                     // The value is there: the update changes it, and nothing is added.
                     write_transaction([&](StoreSql& sql) {
                       { Step exists(sql.key_exists, values.id); }
                       Step update(sql.update_value, values.id, std::string_view(folded), std::int64_t{REG_SZ},
                                   std::string_view(name));
                     });
                   }});
  cases.push_back({"RegOpenKeyExA + RegCloseKey" + size + " sub-keys",
                   [name, &sub_keys] {
                     HKEY sub = nullptr;
                     expect(RegOpenKeyExA(sub_keys.handle, name.c_str(), 0, KEY_READ, &sub));
                     expect(RegCloseKey(sub));
                   },
                   [folded, &sub_keys] {
                     read_transaction([&](StoreSql& sql) {
                       { Step exists(sql.key_exists, sub_keys.id); }
                       Step find(sql.find_child, sub_keys.id, std::string_view(folded));
                     });
                   }});
}

// A whole walk by position, to its ERROR_NO_MORE_ITEMS, each step a call of
// its own. The bare walk takes the first entry by its position and each one
// after from the entry before, as the store does when the call asks for the
// position after the one it last answered.
void add_walk_cases(std::vector<PairedCase>& cases, long count) {
  const double steps = static_cast<double>(count + 1);
  // A long walk is a block of its own; three of each give a median.
  const int block = count == kSmall ? 20 : 1;
  const int blocks = count == kSmall ? 0 : 3;
  const Key& values = fixture.with_values(count);
  const Key& sub_keys = fixture.with_sub_keys(count);
  cases.push_back({"RegEnumValueA walk, per value, " + std::to_string(count) + " values",
                   [count, &values] {
                     long seen = 0;
                     for (;; ++seen) {
                       char name[256];
                       DWORD length = sizeof name;
                       BYTE data[1024];
                       DWORD size = sizeof data;
                       DWORD type = 0;
                       LONG status = RegEnumValueA(values.handle, static_cast<DWORD>(seen), name, &length, nullptr,
                                                   &type, data, &size);
                       if (status == ERROR_NO_MORE_ITEMS) break;
                       expect(status);
                     }
                     expect_walked(seen, count);
                   },
                   [count, &values] {
                     long seen = 0;
                     std::int64_t seq = 0;
                     for (bool more = true; more; ++seen) {
                       read_transaction([&](StoreSql& sql) {
                         { Step exists(sql.key_exists, values.id); }
                         { Step version(sql.data_version); }
                         Step step = seen == 0 ? Step(sql.value_at, values.id, std::int64_t{0})
                                               : Step(sql.value_after, values.id, seq);
                         more = step.row();
                         if (!more) return;
                         char name[256];
                         BYTE data[1024];
                         copy_name(step, 0, name);
                         copy_value(step, 1, 2, data);
                         seq = step.integer(3);
                       });
                     }
                     expect_walked(seen - 1, count);
                   },
                   steps, block, blocks});
  cases.push_back({"RegEnumKeyA walk, per sub-key, " + std::to_string(count) + " sub-keys",
                   [count, &sub_keys] {
                     long seen = 0;
                     for (;; ++seen) {
                       char name[256];
                       LONG status = RegEnumKeyA(sub_keys.handle, static_cast<DWORD>(seen), name, sizeof name);
                       if (status == ERROR_NO_MORE_ITEMS) break;
                       expect(status);
                     }
                     expect_walked(seen, count);
                   },
                   [count, &sub_keys] {
                     long seen = 0;
                     std::string folded;
                     for (bool more = true; more; ++seen) {
                       read_transaction([&](StoreSql& sql) {
                         { Step exists(sql.key_exists, sub_keys.id); }
                         { Step version(sql.data_version); }
                         Step step = seen == 0 ? Step(sql.child_at, sub_keys.id, std::int64_t{0})
                                               : Step(sql.child_after, sub_keys.id, std::string_view(folded));
                         more = step.row();
                         if (!more) return;
                         char name[256];
                         copy_name(step, 0, name);
                         folded = std::string(step.bytes(1));  // the cursor keeps its own copy
                       });
                     }
                     expect_walked(seen - 1, count);
                   },
                   steps, block, blocks});
}

}  // namespace

int main(int argc, char** argv) {
  fixture.make();
  std::vector<PairedCase> cases;
  add_path_cases(cases);
  for (long count : {kSmall, kLarge}) add_by_name_cases(cases, count);
  for (long count : {kSmall, kLarge}) add_walk_cases(cases, count);
  for (const PairedCase& paired : cases) bench::register_pair(paired);

  benchmark::Initialize(&argc, argv);
  bench::PairReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fixture.remove();
  return 0;
}
