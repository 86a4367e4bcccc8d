// The layers beneath the ten functions, each alone: name rules, the handle
// table, failure scheduling, and the store's versions and epochs.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "faults.h"
#include "handles.h"
#include "location.h"
#include "names.h"
#include "store.h"
#include "support/temp_registry.h"

namespace {

using namespace winreg;

// Tests each layer by itself, without going through the registry calls. The name rules and access
// grants are plain functions run over tables of cases, and the handle table is a local object. The
// failure schedule is shared state, so its test empties it before and after use. The store tests
// hold two connections to one location: one commits, and the other must notice through its
// version, which follows commits, and its epoch, which follows the file.
TEST(Names, SplitPath) {
  struct Case {
    const char* path;
    LONG status;
    std::vector<std::string> levels;
  };
  // Both strings must outlive the table below, because a case keeps only the pointer from
  // long_path.c_str().
  const std::string long_level(256, 'x');
  const std::string long_path = "a\\" + long_level;
  const std::vector<Case> cases = {
      {nullptr, ERROR_SUCCESS, {}},
      {"", ERROR_SUCCESS, {}},
      {"One", ERROR_SUCCESS, {"One"}},
      {"One\\Two\\Three", ERROR_SUCCESS, {"One", "Two", "Three"}},
      {"One\\", ERROR_SUCCESS, {"One"}},
      {"With space\\and.dot", ERROR_SUCCESS, {"With space", "and.dot"}},
      {"\\", ERROR_BAD_PATHNAME, {}},
      {"\\One", ERROR_BAD_PATHNAME, {}},
      {"\\\\One", ERROR_BAD_PATHNAME, {}},
      {"One\\\\Two", ERROR_SUCCESS, {"One", "Two"}},
      {"One\\\\\\Two\\\\", ERROR_SUCCESS, {"One", "Two"}},
      {"One\\\\", ERROR_SUCCESS, {"One"}},
      {long_path.c_str(), ERROR_INVALID_PARAMETER, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path == nullptr ? "(null)" : c.path);
    // The levels are views, not copies, so they are turned into strings for the comparison while
    // the text they point into is still alive.
    std::vector<std::string_view> levels;
    EXPECT_EQ(split_path(c.path, levels), c.status);
    // After a failure the contents of levels are left unchecked; callers should rely on the status
    // alone.
    if (c.status == ERROR_SUCCESS) {
      EXPECT_EQ(std::vector<std::string>(levels.begin(), levels.end()), c.levels);
    }
  }
}

TEST(Names, FoldTouchesOnlyAsciiLetters) {
  // The byte 0xE9 comes through unchanged while the z after it becomes Z, so folding works byte by
  // byte.
  EXPECT_EQ(fold("Quelvar_9\xE9z"), "QUELVAR_9\xE9Z");
  EXPECT_EQ(fold(""), "");
}

// A request is granted whole or refused, never trimmed: 0x3F against KEY_READ fails although some
// of its bits are allowed. Generic rights are mapped before the comparison, so GENERIC_READ with
// KEY_SET_VALUE becomes 0x20019 | 0x2 = 0x2001B. MAXIMUM_ALLOWED yields all of most.
TEST(Handles, Grant) {
  struct Case {
    REGSAM desired, most;
    bool granted;
    REGSAM access;
  };
  const std::vector<Case> cases = {
      {KEY_READ, KEY_ALL_ACCESS, true, KEY_READ},
      {0x3F, KEY_ALL_ACCESS, true, 0x3F},
      {0x3F, KEY_READ, false, 0},
      {0x19, KEY_READ, true, 0x19},
      {DELETE, KEY_READ, false, 0},
      {MAXIMUM_ALLOWED, KEY_READ, true, KEY_READ},
      {MAXIMUM_ALLOWED | KEY_SET_VALUE, KEY_ALL_ACCESS, true, KEY_ALL_ACCESS},
      {GENERIC_READ, KEY_READ, true, KEY_READ},
      {GENERIC_EXECUTE, KEY_READ, true, KEY_READ},
      {GENERIC_WRITE, KEY_ALL_ACCESS, true, KEY_WRITE},
      {GENERIC_WRITE, KEY_READ, false, 0},
      {GENERIC_ALL, KEY_ALL_ACCESS, true, KEY_ALL_ACCESS},
      {GENERIC_ALL, KEY_READ, false, 0},
      {GENERIC_READ | KEY_SET_VALUE, KEY_ALL_ACCESS, true, KEY_READ | KEY_SET_VALUE},
      {GENERIC_READ | GENERIC_WRITE, KEY_ALL_ACCESS, true, KEY_READ | KEY_WRITE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desired);
    REGSAM access = 0;
    EXPECT_EQ(grant(c.desired, c.most, access), c.granted);
    if (c.granted) {
      EXPECT_EQ(access, c.access);
    }
  }
}

TEST(Handles, ValuesAreNeverReusedAndPredefinedRootsAlwaysResolve) {
  HandleTable table;
  HKEY first = table.add(Handle{});
  ASSERT_TRUE(table.remove(first));
  // Removing twice must fail the second time; this is what lets a second close be reported as an
  // invalid handle.
  EXPECT_FALSE(table.remove(first));
  EXPECT_EQ(table.find(first), nullptr);
  HKEY second = table.add(Handle{});
  EXPECT_NE(second, first);
  table.clear();
  EXPECT_EQ(table.find(second), nullptr);
  // Clearing the table must not restart the numbering, or a handle kept from before could name a
  // new entry.
  EXPECT_NE(table.add(Handle{}), second);
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG}) {
    ASSERT_NE(table.find(root), nullptr);
    // Roots resolve without having been added, even after clear(), and cannot be removed.
    EXPECT_FALSE(table.remove(root));
    EXPECT_NE(table.find(root), nullptr);
  }
  EXPECT_EQ(table.find(HKEY_CURRENT_USER)->tree, Tree::current_user);
  EXPECT_EQ(table.find(HKEY_LOCAL_MACHINE)->tree, Tree::empty);
  EXPECT_EQ(table.find(nullptr), nullptr);
  EXPECT_EQ(table.find(HKEY_PERFORMANCE_DATA), nullptr);  // no tree behind it
  // Being predefined and having a tree are separate questions: HKEY_PERFORMANCE_DATA is accepted
  // here although find() returns null for it.
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_PERFORMANCE_DATA,
                    HKEY_CURRENT_CONFIG})
    EXPECT_TRUE(is_predefined_root(root));
  EXPECT_FALSE(is_predefined_root(second));
  EXPECT_FALSE(is_predefined_root(reinterpret_cast<HKEY>(ULONG_PTR{0x80000006})));
}

TEST(Faults, ScheduleFromAList) {
  forget_failures();
  // An entry is a function name, which call is to fail, and the status to give. Empty and
  // malformed entries are skipped without losing the ones after them.
  schedule_failures("RegCloseKey:2:6,,nonsense,RegCloseKey:x:1,RegOpenKeyA:1:-5,RegSetValueExA:0:5");
  LONG status = 0;
  EXPECT_TRUE(take_failure("RegOpenKeyA", status));
  EXPECT_EQ(status, -5);
  EXPECT_FALSE(take_failure("RegOpenKeyA", status));
  // Calls are counted for each name, so the two RegOpenKeyA calls do not count here. The entry 2:6
  // passes the first RegCloseKey, fails the second with 6, and is then used up.
  EXPECT_FALSE(take_failure("RegCloseKey", status));
  EXPECT_TRUE(take_failure("RegCloseKey", status));
  EXPECT_EQ(status, 6);
  EXPECT_FALSE(take_failure("RegCloseKey", status));
  EXPECT_FALSE(take_failure("RegSetValueExA", status));  // a 0th call never comes
  forget_failures();
}

// A store that another connection (as another process) writes to, seen
// from one connection that only reads.
class StoreLayer : public ::testing::Test {
 protected:
  // Reads the version inside a read transaction and ends it at once, so the next call sees later
  // commits. On a closed store it also opens the connection again.
  StoreVersion version_now() {
    StoreVersion version;
    EXPECT_EQ(mine_.begin_read(), ERROR_SUCCESS);
    EXPECT_EQ(mine_.version(version), ERROR_SUCCESS);
    mine_.rollback();
    return version;
  }
  // Commits one empty value under the root key. The first step to fail skips the rest, and the
  // rollback leaves no transaction open.
  LONG write(Store& store, const char* name) {
    LONG status = store.begin_write();
    if (status == ERROR_SUCCESS) status = store.put_value(kRootKey, name, fold(name), REG_SZ, nullptr, 0);
    if (status == ERROR_SUCCESS) return store.commit();
    store.rollback();
    return status;
  }

  test_support::TempRegistry temp_;
  // Both stores are built from location_, and members are built in the order declared, so it must
  // stay above them.
  Location location_ = locate_store();
  Store mine_{location_};
  Store theirs_{location_};
};

TEST_F(StoreLayer, TheVersionMovesOnlyWhenSomethingWasCommitted) {
  ASSERT_EQ(write(theirs_, "a"), ERROR_SUCCESS);
  StoreVersion quiet = version_now();
  // Two reads with no commit between them must agree, or anything kept for a version would be
  // dropped needlessly.
  EXPECT_EQ(version_now(), quiet);
  ASSERT_EQ(write(theirs_, "b"), ERROR_SUCCESS);
  StoreVersion after_theirs = version_now();
  EXPECT_NE(after_theirs, quiet);
  EXPECT_EQ(version_now(), after_theirs);
  ASSERT_EQ(write(mine_, "c"), ERROR_SUCCESS);
  StoreVersion after_mine = version_now();
  EXPECT_NE(after_mine, after_theirs);
  // A write that is rolled back changes nothing.
  ASSERT_EQ(mine_.begin_write(), ERROR_SUCCESS);
  ASSERT_EQ(mine_.put_value(kRootKey, "d", "D", REG_SZ, nullptr, 0), ERROR_SUCCESS);
  mine_.rollback();
  EXPECT_EQ(version_now(), after_mine);
  // A new connection never matches a version of the one before.
  mine_.close();
  // The file is unchanged, but the connection is new, so the old version must not match.
  EXPECT_NE(version_now(), after_mine);
}

TEST_F(StoreLayer, TheEpochMovesWhenThePathNamesAnotherFile) {
  ASSERT_EQ(write(mine_, "a"), ERROR_SUCCESS);
  std::uint64_t first = mine_.epoch();
  mine_.close();  // as before a fork: the same file opened again
  // Called only for its read, which makes the store look at the file again; the version itself is
  // not needed.
  version_now();
  EXPECT_EQ(mine_.epoch(), first);
  ASSERT_EQ(std::remove(location_.file.c_str()), 0);
  version_now();
  // A missing file counts as a change too, so the epoch moves here and once more when a new file
  // appears.
  EXPECT_NE(mine_.epoch(), first);
  std::uint64_t without = mine_.epoch();
  ASSERT_EQ(write(theirs_, "b"), ERROR_SUCCESS);  // made anew
  version_now();
  EXPECT_NE(mine_.epoch(), without);
}

}  // namespace
