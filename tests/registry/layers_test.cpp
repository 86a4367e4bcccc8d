// The layers beneath the ten functions, each alone: name rules, the handle
// table, failure scheduling, and the store's change counters.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "faults.h"
#include "handles.h"
#include "location.h"
#include "names.h"
#include "read_cache.h"
#include "store.h"
#include "support/temp_registry.h"

namespace {

using namespace winreg;

TEST(Names, SplitPath) {
  struct Case {
    const char* path;
    LONG status;
    std::vector<std::string> levels;
  };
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
    std::vector<std::string_view> levels;
    EXPECT_EQ(split_path(c.path, levels), c.status);
    if (c.status == ERROR_SUCCESS) {
      EXPECT_EQ(std::vector<std::string>(levels.begin(), levels.end()), c.levels);
    }
  }
}

TEST(Names, FoldTouchesOnlyAsciiLetters) {
  EXPECT_EQ(fold("Quelvar_9\xE9z"), "QUELVAR_9\xE9Z");
  EXPECT_EQ(fold(""), "");
}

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
  EXPECT_FALSE(table.remove(first));
  EXPECT_EQ(table.find(first), nullptr);
  HKEY second = table.add(Handle{});
  EXPECT_NE(second, first);
  table.clear();
  EXPECT_EQ(table.find(second), nullptr);
  EXPECT_NE(table.add(Handle{}), second);
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG}) {
    ASSERT_NE(table.find(root), nullptr);
    EXPECT_FALSE(table.remove(root));
    EXPECT_NE(table.find(root), nullptr);
  }
  EXPECT_EQ(table.find(HKEY_CURRENT_USER)->tree, Tree::current_user);
  EXPECT_EQ(table.find(HKEY_LOCAL_MACHINE)->tree, Tree::empty);
  EXPECT_EQ(table.find(nullptr), nullptr);
  EXPECT_EQ(table.find(reinterpret_cast<HKEY>(ULONG_PTR{0x80000004})), nullptr);
}

TEST(Faults, ScheduleFromAList) {
  forget_failures();
  schedule_failures("RegCloseKey:2:6,,nonsense,RegCloseKey:x:1,RegOpenKeyA:1:-5,RegSetValueExA:0:5");
  LONG status = 0;
  EXPECT_TRUE(take_failure("RegOpenKeyA", status));
  EXPECT_EQ(status, -5);
  EXPECT_FALSE(take_failure("RegOpenKeyA", status));
  EXPECT_FALSE(take_failure("RegCloseKey", status));
  EXPECT_TRUE(take_failure("RegCloseKey", status));
  EXPECT_EQ(status, 6);
  EXPECT_FALSE(take_failure("RegCloseKey", status));
  EXPECT_FALSE(take_failure("RegSetValueExA", status));  // a 0th call never comes
  forget_failures();
}

TEST(ReadCacheLayer, KnowsWhatItWasToldAndForgetsOnClear) {
  ReadCache cache;
  EXPECT_FALSE(cache.child(0, "A").has_value());
  cache.put_child(0, "A", 7);
  cache.put_child(0, "B", ReadCache::kNoChild);
  cache.put_child(7, "A", 9);  // the same name under another parent
  EXPECT_EQ(cache.child(0, "A"), 7);
  EXPECT_EQ(cache.child(0, "B"), ReadCache::kNoChild);
  EXPECT_EQ(cache.child(7, "A"), 9);
  cache.put_value(7, "V", {true, REG_SZ, "data"});
  cache.put_value(7, "BIG", {true, REG_BINARY, std::string(ReadCache::kMaxData + 1, 'b')});
  ASSERT_NE(cache.value(7, "V"), nullptr);
  EXPECT_EQ(cache.value(7, "V")->data, "data");
  EXPECT_EQ(cache.value(7, "BIG"), nullptr);  // too big to keep
  EXPECT_EQ(cache.value(0, "V"), nullptr);
  cache.clear();
  EXPECT_FALSE(cache.child(0, "A").has_value());
  EXPECT_EQ(cache.value(7, "V"), nullptr);
}

TEST(StoreLayer, ChangeCountersMoveOnlyWhenSomethingWasCommitted) {
  test_support::TempRegistry temp;
  Location location = locate_store();
  Store mine(location);
  Store theirs(location);  // another connection, as another process has
  std::int64_t key = 0;
  ASSERT_EQ(mine.begin(true), ERROR_SUCCESS);
  ASSERT_EQ(mine.add_child(kRootKey, "K", "K", key), ERROR_SUCCESS);
  ASSERT_EQ(mine.commit(), ERROR_SUCCESS);

  auto counters = [&] {
    EXPECT_EQ(mine.begin(false), ERROR_SUCCESS);
    mine.end();
    return std::pair{mine.key_generation(), mine.content_generation()};
  };
  auto quiet = counters();
  EXPECT_EQ(counters(), quiet);  // nothing committed: nothing to look up again

  ASSERT_EQ(theirs.begin(true), ERROR_SUCCESS);
  ASSERT_EQ(theirs.put_value(key, "v", "V", REG_SZ, reinterpret_cast<const BYTE*>("x"), 1), ERROR_SUCCESS);
  ASSERT_EQ(theirs.commit(), ERROR_SUCCESS);
  auto after = counters();
  EXPECT_GT(after.first, quiet.first);
  EXPECT_GT(after.second, quiet.second);
  EXPECT_EQ(counters(), after);

  // Its own writes move the content counter; only a removed key moves the key counter.
  ASSERT_EQ(mine.begin(true), ERROR_SUCCESS);
  ASSERT_EQ(mine.put_value(key, "w", "W", REG_SZ, reinterpret_cast<const BYTE*>("y"), 1), ERROR_SUCCESS);
  ASSERT_EQ(mine.commit(), ERROR_SUCCESS);
  auto written = counters();
  EXPECT_EQ(written.first, after.first);
  EXPECT_GT(written.second, after.second);
  ASSERT_EQ(mine.begin(true), ERROR_SUCCESS);
  ASSERT_EQ(mine.remove_key(key), ERROR_SUCCESS);
  ASSERT_EQ(mine.commit(), ERROR_SUCCESS);
  EXPECT_GT(counters().first, written.first);
}

}  // namespace
