// Keys: paths, names, opening, creating, deleting, closing, handles.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "registry_helpers.h"
#include "support/temp_registry.h"

namespace {

using namespace registry_test;

// Checks what the registry calls do with keys, by exact status code and by what can be read back
// afterwards. Each test runs in a fixture of its own with a TempRegistry, and makes for itself the
// keys it expects to find. Many tests loop over a table of cases, and the cases of one table share
// a registry, so what one round leaves behind is there for the next. Where a failing call must
// null its out handle, the handle is first preset to HKEY_CURRENT_USER, so that a null afterwards
// proves the call wrote it.
class Keys : public ::testing::Test {
 protected:
  test_support::TempRegistry temp_;
};

// 255 bytes is the longest level name accepted; one byte more is refused with
// ERROR_INVALID_PARAMETER.
const std::string kLong255(255, 'k');
const std::string kLong256(256, 'k');

// Makes one path, closes the handle, then opens another path, so a success also shows that a key
// lives on with no handle open on it.
TEST_F(Keys, CreateThenOpenByPath) {
  struct Case {
    const char* create;
    std::string open;
    LONG status;
  };
  // Neither long name exists, yet the statuses differ: 256 bytes break the length rule, while 255
  // bytes are a legal name that is merely absent. The quoted path splits at its two backslashes
  // into three levels, and its quotes and SQL words must be kept as plain name bytes that still
  // fold case. In the last pair C matches c, but bytes 0xC9 and 0xE9 stay different.
  const std::vector<Case> cases = {
      {"Software\\Tavrin\\Quelvar", "Software\\Tavrin\\Quelvar", ERROR_SUCCESS},
      {"Software\\Tavrin\\Quelvar", "SOFTWARE\\tavrin\\QUELVAR", ERROR_SUCCESS},  // case-blind
      {"Software\\Tavrin\\Quelvar", "Software\\Tavrin\\Quelvar\\", ERROR_SUCCESS},  // trailing "\" accepted
      {"Software\\Tavrin\\Quelvar", "Software\\Tavrin", ERROR_SUCCESS},             // made on the way
      {"Software\\Tavrin\\Quelvar", "Software\\Tavrin\\Other", ERROR_FILE_NOT_FOUND},
      {"Software\\Tavrin\\Quelvar", "\\Software", ERROR_BAD_PATHNAME},
      {"Software\\Tavrin\\Quelvar", "\\\\Software", ERROR_BAD_PATHNAME},
      {"Software\\Tavrin\\Quelvar", "Software\\\\Tavrin", ERROR_SUCCESS},  // a run of "\" is one
      {"Software\\Tavrin\\Quelvar", "Software\\\\\\Tavrin\\\\Quelvar", ERROR_SUCCESS},
      {"Software\\Tavrin\\Quelvar", "Software\\Tavrin\\Quelvar\\\\\\", ERROR_SUCCESS},  // trailing ones too
      {"Software\\Tavrin\\Quelvar", "Software\\" + kLong256, ERROR_INVALID_PARAMETER},
      {"Software\\Tavrin\\Quelvar", "Software\\" + kLong255, ERROR_FILE_NOT_FOUND},
      {"Quote'\\\"Double\\x'); DROP TABLE keys; --", "QUOTE'\\\"double\\X'); drop table KEYS; --", ERROR_SUCCESS},
      {"Caf\xC9", "caf\xE9", ERROR_FILE_NOT_FOUND},  // only ASCII letters fold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    // From the second round on the same path is mostly there already, so create has to succeed on
    // existing keys too.
    HKEY created = create(c.create);
    ASSERT_NE(created, nullptr);
    RegCloseKey(created);
    EXPECT_EQ(open_status(HKEY_CURRENT_USER, c.open.c_str(), KEY_READ), c.status);
  }
}

TEST_F(Keys, CreateRefusesBadNamesAndMakesNothing) {
  struct Case {
    std::string path;
    LONG status;
  };
  const std::vector<Case> cases = {
      {"\\Lead", ERROR_BAD_PATHNAME},
      {"\\\\A\\B", ERROR_BAD_PATHNAME},
      {"A\\" + kLong256, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Preset to a non-null handle; otherwise the null check below would pass even if the call left
    // the variable alone.
    HKEY key = HKEY_CURRENT_USER;
    EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, c.path.c_str(), &key), c.status);
    EXPECT_EQ(key, nullptr);
  }
  // The third path has a good first level, "A", and a bad second one. "A" must still be missing,
  // so the whole path has to be checked before the first level is made.
  EXPECT_EQ(open_status(HKEY_CURRENT_USER, "A", KEY_READ), ERROR_FILE_NOT_FOUND);
  // The same shape of path with a level one byte shorter is accepted, which puts the limit exactly
  // between 255 and 256.
  HKEY longest = create(("A\\" + kLong255).c_str());
  EXPECT_NE(longest, nullptr);
  RegCloseKey(longest);
}

// Runs of "\" read as one separator and trailing ones are ignored: no
// level of an empty name is ever made.
TEST_F(Keys, CreateReadsARunOfBackslashesAsOneSeparator) {
  HKEY key = create("Runs\\\\Of\\\\\\Slashes\\\\");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(set(key, "v", "here"), ERROR_SUCCESS);
  RegCloseKey(key);
  HKEY slashes = nullptr;
  ASSERT_EQ(open(HKEY_CURRENT_USER, "Runs\\Of\\Slashes", KEY_READ, &slashes), ERROR_SUCCESS);
  EXPECT_EQ(get(slashes, "v").data, "here");
  RegCloseKey(slashes);
  // Walks down from the root, where "" opens the key itself. Each level must have exactly one
  // sub-key: index 0 answers and index 1 is past the end. An extra level with an empty name would
  // break this chain.
  for (const char* path : {"", "Runs", "Runs\\Of"}) {
    SCOPED_TRACE(path);
    HKEY level = nullptr;
    ASSERT_EQ(open(HKEY_CURRENT_USER, path, KEY_READ, &level), ERROR_SUCCESS);
    char name[256];
    EXPECT_EQ(RegEnumKeyA(level, 0, name, sizeof name), ERROR_SUCCESS);
    EXPECT_EQ(RegEnumKeyA(level, 1, name, sizeof name), ERROR_NO_MORE_ITEMS);
    RegCloseKey(level);
  }
}

TEST_F(Keys, NamesKeepTheCaseTheyWereCreatedWith) {
  RegCloseKey(create("Settings\\MixedCase"));
  // Finds both existing levels without regard to case and adds only Child. The spelling used here
  // must neither rename MixedCase nor make a second key beside it.
  RegCloseKey(create("SETTINGS\\MIXEDCASE\\Child"));
  HKEY settings = nullptr;
  ASSERT_EQ(open(HKEY_CURRENT_USER, "settings", KEY_READ, &settings), ERROR_SUCCESS);
  char name[256] = {};
  ASSERT_EQ(RegEnumKeyA(settings, 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "MixedCase");
  // A second entry here would mean that the two spellings had become two keys.
  EXPECT_EQ(RegEnumKeyA(settings, 1, name, sizeof name), ERROR_NO_MORE_ITEMS);
  RegCloseKey(settings);
}

// A null path and an empty one mean the same to RegOpenKeyExA, RegCreateKeyA and RegOpenKeyA: the
// key behind the handle passed in. Each call must return a handle of its own, because the caller
// closes it separately. RegDeleteKeyA treats null differently, as DeletingWithNoNameIsRefused
// shows.
TEST_F(Keys, NullOrEmptySubKeyOpensANewHandleToTheKeyItself) {
  HKEY key = create("Self");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(set(key, "v", "1"), ERROR_SUCCESS);
  for (const char* path : {static_cast<const char*>(nullptr), ""}) {
    HKEY again = nullptr;
    ASSERT_EQ(open(key, path, KEY_READ, &again), ERROR_SUCCESS);
    EXPECT_NE(again, key);
    EXPECT_EQ(get(again, "v").data, "1");
    ASSERT_EQ(RegCloseKey(again), ERROR_SUCCESS);
    HKEY created = nullptr;
    ASSERT_EQ(RegCreateKeyA(key, path, &created), ERROR_SUCCESS);
    EXPECT_NE(created, key);
    RegCloseKey(created);
    HKEY plain = nullptr;
    ASSERT_EQ(RegOpenKeyA(key, path, &plain), ERROR_SUCCESS);
    EXPECT_NE(plain, key);
    RegCloseKey(plain);
  }
  EXPECT_EQ(get(key, "v").data, "1");  // the first handle is untouched
  RegCloseKey(key);
}

// A handle stands for one opening, not for the key: two creates of one path give two values, and
// closing one leaves the other working.
TEST_F(Keys, HandlesAreNewEachTimeFitIn31BitsAndDieWhenClosed) {
  HKEY first = create("H");
  HKEY second = create("H");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  for (HKEY key : {first, second}) {
    auto value = reinterpret_cast<ULONG_PTR>(key);
    EXPECT_GT(value, 0u);
    // Below 0x80000000 the top bit of the low 32 is clear, so widening those bits back to a
    // pointer gives the same handle with or without sign extension.
    EXPECT_LT(value, 0x80000000u);
    EXPECT_EQ(through_32_bits(key), key);
  }
  ASSERT_EQ(RegCloseKey(first), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(first), ERROR_INVALID_HANDLE);
  // The key still exists and second is still open on it, so the refusal comes from the closed
  // handle alone.
  EXPECT_EQ(set(first, "v", "x"), ERROR_INVALID_HANDLE);
  EXPECT_EQ(set(second, "v", "x"), ERROR_SUCCESS);
  HKEY third = create("H");
  EXPECT_NE(third, first);  // never handed out again
  RegCloseKey(second);
  RegCloseKey(third);
}

// Passes null, a closed handle and two arbitrary numbers to the calls. The handle must be judged
// before the rest: "x" does not exist either, yet the answer is ERROR_INVALID_HANDLE and not
// ERROR_FILE_NOT_FOUND.
TEST_F(Keys, NullUnknownAndClosedHandlesAreInvalidEverywhere) {
  HKEY closed = create("Gone");
  RegCloseKey(closed);
  char buffer[256];
  DWORD size = sizeof buffer;
  for (HKEY bad : {static_cast<HKEY>(nullptr), closed, reinterpret_cast<HKEY>(ULONG_PTR{0x12345678}),
                   reinterpret_cast<HKEY>(ULONG_PTR{7})}) {
    HKEY out = HKEY_CURRENT_USER;
    EXPECT_EQ(RegOpenKeyExA(bad, "x", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(out, nullptr);
    // The call before has nulled out, so it is preset again; without this the next null check
    // would prove nothing.
    out = HKEY_CURRENT_USER;
    EXPECT_EQ(RegCreateKeyA(bad, "x", &out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(out, nullptr);
    out = HKEY_CURRENT_USER;
    EXPECT_EQ(RegOpenKeyA(bad, "x", &out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(RegCloseKey(bad), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKeyA(bad, "x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(set(bad, "v", "x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(get(bad, "v").status, ERROR_INVALID_HANDLE);
    LONG long_size = sizeof buffer;
    EXPECT_EQ(RegQueryValueA(bad, nullptr, buffer, &long_size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumKeyA(bad, 0, buffer, sizeof buffer), ERROR_INVALID_HANDLE);
    // The size is both input and output for RegEnumValueA, so each round starts again from the
    // full buffer size.
    size = sizeof buffer;
    EXPECT_EQ(RegEnumValueA(bad, 0, buffer, &size, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
  }
}

TEST_F(Keys, FailedOpenLeavesNull) {
  HKEY key = HKEY_CURRENT_USER;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  key = HKEY_CURRENT_USER;
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Missing", &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
}

TEST_F(Keys, CurrentUserIsAlwaysValidAndClosingItChangesNothing) {
  EXPECT_EQ(set(HKEY_CURRENT_USER, "Top", "level"), ERROR_SUCCESS);
  // Value names ignore case as key names do: "top" finds "Top".
  EXPECT_EQ(get(HKEY_CURRENT_USER, "top").data, "level");
  // The same key whichever way its 32 bits travelled.
  EXPECT_EQ(through_32_bits(HKEY_CURRENT_USER), HKEY_CURRENT_USER);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);  // a root is never deleted
}

// Closing a predefined key succeeds and changes nothing, each time.
TEST_F(Keys, ClosingAPredefinedKeyChangesNothing) {
  // HKEY_PERFORMANCE_DATA, sign-extended as the other predefined keys are.
  const HKEY performance_data =
      reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000004u))));
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, performance_data,
                    HKEY_CURRENT_CONFIG}) {
    // Only the low 32 bits go into the trace, so a sign-extended root prints as its short number.
    SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(root) & 0xFFFFFFFFu);
    EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
    // The second close must succeed as well. An ordinary handle answers ERROR_INVALID_HANDLE
    // there.
    EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
    // HKEY_PERFORMANCE_DATA may be closed but has no tree to open, so only the other roots are
    // opened again to show that they outlived both closes.
    if (root != performance_data) {
      EXPECT_EQ(open_status(root, "", KEY_READ), ERROR_SUCCESS);
    }
  }
  EXPECT_EQ(set(HKEY_CURRENT_USER, "Top", "level"), ERROR_SUCCESS);
  EXPECT_EQ(get(HKEY_CURRENT_USER, "top").data, "level");
}

// Opens one key with different rights and tries five operations through each handle. The rights
// are settled at the open, and each operation is then allowed or refused by what that handle was
// granted.
TEST_F(Keys, AccessRightsOfEachHandle) {
  HKEY writable = create("Rights");
  // The value and the sub-key give every read and enumeration something to find, so that a status
  // other than success can only come from missing rights.
  ASSERT_EQ(set(writable, "v", "x"), ERROR_SUCCESS);
  RegCloseKey(create("Rights\\Child"));
  RegCloseKey(writable);
  struct Case {
    REGSAM access;
    LONG query, set, enum_keys, enum_values, create_sub;
  };
  const LONG ok = ERROR_SUCCESS, no = ERROR_ACCESS_DENIED;
  // The columns follow the operations: query, set, enumerate keys, enumerate values, create a
  // sub-key. KEY_QUERY_VALUE governs both the first and the fourth. Asking for 0 still opens the
  // key but allows nothing. Combined rights add up: generic read with KEY_SET_VALUE gains setting,
  // but still may not create a sub-key.
  const std::vector<Case> cases = {
      {KEY_READ, ok, no, ok, ok, no},
      {0x19, ok, no, ok, ok, no},
      {0x3F, ok, ok, ok, ok, ok},
      {KEY_SET_VALUE, no, ok, no, no, no},
      {KEY_CREATE_SUB_KEY, no, no, no, no, ok},
      {KEY_ENUMERATE_SUB_KEYS, no, no, ok, no, no},
      {0, no, no, no, no, no},
      {MAXIMUM_ALLOWED, ok, ok, ok, ok, ok},
      // The generic rights, as keys map them: read, write, execute, all.
      {0x80000000, ok, no, ok, ok, no},
      {0x40000000, no, ok, no, no, ok},
      {0x20000000, ok, no, ok, ok, no},
      {0x10000000, ok, ok, ok, ok, ok},
      {0x80000000 | KEY_SET_VALUE, ok, ok, ok, ok, no},
      {0x40000000 | KEY_ENUMERATE_SUB_KEYS, no, ok, ok, no, ok},
      {0x80000000 | 0x40000000, ok, ok, ok, ok, ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.access);
    HKEY key = nullptr;
    EXPECT_EQ(open(HKEY_CURRENT_USER, "Rights", c.access, &key), ERROR_SUCCESS);
    // A failed open has been reported by the line above; skipping the round lets the remaining
    // cases run.
    if (key == nullptr) continue;
    EXPECT_EQ(get(key, "v").status, c.query);
    // Writes the text that v already holds, so a case that may write leaves the value as the next
    // one expects it.
    EXPECT_EQ(set(key, "v", "x"), c.set);
    char name[256];
    EXPECT_EQ(RegEnumKeyA(key, 0, name, sizeof name), c.enum_keys);
    DWORD length = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), c.enum_values);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyA(key, "New", &sub), c.create_sub);
    if (sub != nullptr) {
      RegCloseKey(sub);
      // Removes New so that a later case does not find it there already.
      RegDeleteKeyA(key, "New");
    }
    RegCloseKey(key);
  }
}

// RegOpenKeyA and RegCreateKeyA take no access argument, so their handles must come with the
// rights to write values and make sub-keys, which are used here.
TEST_F(Keys, PlainOpenAndCreateGrantTheMostAccess) {
  RegCloseKey(create("Most"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Most", &key), ERROR_SUCCESS);
  EXPECT_EQ(set(key, "v", "x"), ERROR_SUCCESS);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyA(key, "Sub", &sub), ERROR_SUCCESS);
  EXPECT_EQ(set(sub, "v", "y"), ERROR_SUCCESS);
  RegCloseKey(sub);
  RegCloseKey(key);
}

TEST_F(Keys, Deleting) {
  struct Case {
    const char* path;
    LONG status;
    bool gone;  // the key is gone afterwards
  };
  // Runs of backslashes and trailing ones read as in opening, so the last path is Tree\Leaf again.
  // "Tree" is refused because every round has just made Leaf beneath it.
  const std::vector<Case> cases = {
      {"Tree\\Leaf", ERROR_SUCCESS, true},
      {"TREE\\LEAF", ERROR_SUCCESS, true},
      {"Tree", ERROR_ACCESS_DENIED, false},  // has sub-keys
      {"Tree\\Missing", ERROR_FILE_NOT_FOUND, false},
      {"\\Tree\\Leaf", ERROR_BAD_PATHNAME, false},
      {"Tree\\\\Leaf", ERROR_SUCCESS, true},
      {"Tree\\Leaf\\", ERROR_SUCCESS, true},
      {"Tree\\\\\\Leaf\\\\\\", ERROR_SUCCESS, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HKEY leaf = create("Tree\\Leaf");
    // A key with values can be deleted; only sub-keys stand in the way.
    ASSERT_EQ(set(leaf, "v", "x"), ERROR_SUCCESS);
    RegCloseKey(leaf);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, c.path), c.status);
    EXPECT_EQ(open_status(HKEY_CURRENT_USER, "Tree\\Leaf", KEY_READ), c.gone ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
  }
  // A deleted key's values go with it: one made again under the name is empty.
  HKEY leaf = create("Tree\\Leaf");
  ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Tree\\Leaf"), ERROR_SUCCESS);
  RegCloseKey(leaf);
  leaf = create("Tree\\Leaf");
  // The rounds above set v on earlier keys of this name, and none of those values may come back.
  EXPECT_EQ(get(leaf, "v").status, ERROR_FILE_NOT_FOUND);
  RegCloseKey(leaf);
}

// No name is not the key itself: nothing is deleted. "" still names it.
TEST_F(Keys, DeletingWithNoNameIsRefused) {
  HKEY key = create("Kept");
  ASSERT_EQ(set(key, "v", "x"), ERROR_SUCCESS);
  // Null is an error here although opening and creating take it as the key itself, so a missing
  // argument cannot delete the key that was passed in.
  EXPECT_EQ(RegDeleteKeyA(key, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(get(key, "v").data, "x");
  EXPECT_EQ(open_status(HKEY_CURRENT_USER, "Kept", KEY_READ), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(key, ""), ERROR_SUCCESS);
  EXPECT_EQ(open_status(HKEY_CURRENT_USER, "Kept", KEY_READ), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// A handle outlives its key. It stays in use until closed, but operations through it answer
// ERROR_KEY_DELETED rather than ERROR_INVALID_HANDLE or ERROR_FILE_NOT_FOUND.
TEST_F(Keys, HandlesOnADeletedKeyAnswerKeyDeletedAndCloseNormally) {
  HKEY key = create("Doomed");
  HKEY other = nullptr;
  ASSERT_EQ(open(HKEY_CURRENT_USER, "Doomed", KEY_READ, &other), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyA(key, ""), ERROR_SUCCESS);  // the handle's own key
  EXPECT_EQ(set(key, "v", "x"), ERROR_KEY_DELETED);
  // The deletion went through key, yet other, opened separately, must notice it too.
  EXPECT_EQ(get(other, "v").status, ERROR_KEY_DELETED);
  char name[256];
  EXPECT_EQ(RegEnumKeyA(other, 0, name, sizeof name), ERROR_KEY_DELETED);
  HKEY sub = HKEY_CURRENT_USER;
  EXPECT_EQ(RegCreateKeyA(key, "Sub", &sub), ERROR_KEY_DELETED);
  EXPECT_EQ(sub, nullptr);
  EXPECT_EQ(RegDeleteKeyA(key, ""), ERROR_KEY_DELETED);
  // A new key of the same name is another key: the old handles stay dead.
  HKEY again = create("Doomed");
  EXPECT_EQ(set(key, "v", "x"), ERROR_KEY_DELETED);
  // Closing concerns the handle and not the key, so it succeeds although the key is gone.
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(other), ERROR_SUCCESS);
  RegCloseKey(again);
}

// These roots can be opened and read but hold nothing, and refuse changes.
TEST_F(Keys, OtherRootsAreEmptyAndReadOnly) {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG}) {
    SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(root));
    EXPECT_EQ(open_status(root, "Software", KEY_READ), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(open_status(root, "", KEY_READ), ERROR_SUCCESS);
    EXPECT_EQ(open_status(root, "", KEY_SET_VALUE), ERROR_ACCESS_DENIED);
    HKEY key = HKEY_CURRENT_USER;
    EXPECT_EQ(RegCreateKeyA(root, "Software", &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(set(root, "v", "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(get(root, "v").status, ERROR_FILE_NOT_FOUND);
    // Deleting a missing key answers not found, not access denied: absence is reported ahead of
    // the lack of rights. Creating the same name above is denied, since it would have to change
    // the tree.
    EXPECT_EQ(RegDeleteKeyA(root, "Software"), ERROR_FILE_NOT_FOUND);
    char name[256];
    EXPECT_EQ(RegEnumKeyA(root, 0, name, sizeof name), ERROR_NO_MORE_ITEMS);
    DWORD length = sizeof name;
    EXPECT_EQ(RegEnumValueA(root, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
  }
}

}  // namespace
