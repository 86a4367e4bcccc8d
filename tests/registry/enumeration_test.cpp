// Enumeration of sub-keys and values by position.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "registry_helpers.h"
#include "support/temp_registry.h"

namespace {

using namespace registry_test;
using namespace std::string_literals;

// Every test gets its own empty key "List", open in key_. gtest builds temp_ with the fixture and
// destroys it after TearDown, so key_ is opened and closed while temp_ exists.
class Enumeration : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = create("List");
    // A failed assertion here makes gtest skip the test body, so the tests can use key_ without
    // checking it again.
    ASSERT_NE(key_, nullptr);
  }
  void TearDown() override { RegCloseKey(key_); }

  // Collects names from position 0 upwards until a call does not succeed. Any other error ends the
  // list just as its natural end does, so tests that care about the status call RegEnumKeyA
  // themselves.
  std::vector<std::string> sub_keys(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0; RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) names.push_back(name);
    return names;
  }

  std::vector<std::string> values(HKEY key) {
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
      char name[1024];
      // Goes in as the buffer's size and comes back as the name's length, so it must be set anew
      // for each call; otherwise a short name would shrink the room for the next one.
      DWORD length = sizeof name;
      if (RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      // Built from the returned length, so the value with the empty name becomes an entry of its
      // own.
      names.emplace_back(name, length);
    }
    return names;
  }

  test_support::TempRegistry temp_;
  HKEY key_ = nullptr;
};

TEST_F(Enumeration, EmptyKeyEndsAtOnce) {
  char name[256];
  EXPECT_EQ(RegEnumKeyA(key_, 0, name, sizeof name), ERROR_NO_MORE_ITEMS);
  DWORD length = sizeof name;
  EXPECT_EQ(RegEnumValueA(key_, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(Enumeration, SubKeysComeInCaseBlindNameOrder) {
  // Neither creation order nor plain byte order gives the expected list: by bytes, "Delta" and
  // "GAMMA" would come before "alpha2". Compared without case, "Alpha" is a prefix of "alpha2" and
  // so precedes it.
  for (const char* name : {"beta", "Alpha", "GAMMA", "alpha2", "Delta"}) {
    HKEY sub = nullptr;
    ASSERT_EQ(RegCreateKeyA(key_, name, &sub), ERROR_SUCCESS);
    RegCloseKey(sub);
  }
  EXPECT_EQ(sub_keys(key_), (std::vector<std::string>{"Alpha", "alpha2", "beta", "Delta", "GAMMA"}));
  char name[256];
  EXPECT_EQ(RegEnumKeyA(key_, 5, name, sizeof name), ERROR_NO_MORE_ITEMS);
  // The cast gives 0xFFFFFFFF, the largest position. It must count as past the end and not be
  // taken for a negative one.
  EXPECT_EQ(RegEnumKeyA(key_, static_cast<DWORD>(-1), name, sizeof name), ERROR_NO_MORE_ITEMS);
  // Out of order, and again: each position answers alone.
  ASSERT_EQ(RegEnumKeyA(key_, 3, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Delta");
  ASSERT_EQ(RegEnumKeyA(key_, 3, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Delta");
  ASSERT_EQ(RegEnumKeyA(key_, 1, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "alpha2");
}

// Positions refer to the keys present at the time of each call. After "a" is read at 0, adding "b"
// makes the list a, b, c, so 1 gives "b"; deleting "c" leaves a, b, so 2 is past the end.
TEST_F(Enumeration, AWalkSeesChangesMadeDuringIt) {
  for (const char* name : {"a", "c"}) RegCloseKey(create(("List\\"s + name).c_str()));
  char name[256];
  ASSERT_EQ(RegEnumKeyA(key_, 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "a");
  RegCloseKey(create("List\\b"));
  ASSERT_EQ(RegEnumKeyA(key_, 1, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "b");
  ASSERT_EQ(RegDeleteKeyA(key_, "c"), ERROR_SUCCESS);
  EXPECT_EQ(RegEnumKeyA(key_, 2, name, sizeof name), ERROR_NO_MORE_ITEMS);
}

TEST_F(Enumeration, SubKeyNameBuffer) {
  // The longest name allowed: with its closing zero it fills 256 bytes exactly.
  const std::string longest(255, 'L');
  RegCloseKey(create(("List\\" + longest).c_str()));
  std::vector<char> name(256);
  ASSERT_EQ(RegEnumKeyA(key_, 0, name.data(), 256), ERROR_SUCCESS);
  EXPECT_EQ(std::string(name.data()), longest);
  EXPECT_EQ(RegEnumKeyA(key_, 0, name.data(), 255), ERROR_MORE_DATA);  // no room for the zero
  EXPECT_EQ(RegEnumKeyA(key_, 0, nullptr, 256), ERROR_INVALID_PARAMETER);
}

TEST_F(Enumeration, ValuesComeInFirstWrittenOrder) {
  for (const char* name : {"Zeta", "alpha", "", "Mid"}) ASSERT_EQ(set(key_, name, "x"), ERROR_SUCCESS);
  // "ALPHA" names the same value as "alpha", so the list stays at four names and keeps the first
  // spelling.
  ASSERT_EQ(set(key_, "ALPHA", "rewritten"), ERROR_SUCCESS);  // keeps its place
  EXPECT_EQ(values(key_), (std::vector<std::string>{"Zeta", "alpha", "", "Mid"}));
}

TEST_F(Enumeration, ValueNamesAndData) {
  ASSERT_EQ(set(key_, "Text", "00.00"), ERROR_SUCCESS);
  ASSERT_EQ(set(key_, "Number", "\xFF\xFF\xFF\xFF"s, REG_DWORD), ERROR_SUCCESS);
  // Both sizes are the largest that fit the 1024-byte buffers below: 1023 characters and a zero
  // for the name, 1024 bytes for the data. The next two values each exceed one limit by one.
  ASSERT_EQ(set(key_, std::string(1023, 'n').c_str(), std::string(1024, 'd')), ERROR_SUCCESS);
  ASSERT_EQ(set(key_, std::string(1024, 'm').c_str(), "x"), ERROR_SUCCESS);
  ASSERT_EQ(set(key_, "Over", std::string(1025, 'd')), ERROR_SUCCESS);
  struct Case {
    DWORD index;
    LONG status;
    std::string name;
    DWORD type;
    std::string data;
  };
  const std::vector<Case> cases = {
      {0, ERROR_SUCCESS, "Text", REG_SZ, "00.00"},
      {1, ERROR_SUCCESS, "Number", REG_DWORD, "\xFF\xFF\xFF\xFF"s},
      {2, ERROR_SUCCESS, std::string(1023, 'n'), REG_SZ, std::string(1024, 'd')},
      {3, ERROR_MORE_DATA, "", 0, ""},  // a name of 1024 needs 1025 bytes
      {4, ERROR_MORE_DATA, "Over", REG_SZ, ""},
      {5, ERROR_NO_MORE_ITEMS, "", 0, ""},
      {0xFFFFFFFF, ERROR_NO_MORE_ITEMS, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // New buffers and sizes for each case, since the call overwrites the sizes and old contents
    // could hide a missing write.
    std::string name(1024, '\0');
    std::string data(1024, '\0');
    DWORD length = 1024;
    DWORD type = 0;
    DWORD size = 1024;
    LONG status = RegEnumValueA(key_, c.index, name.data(), &length, nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &size);
    EXPECT_EQ(status, c.status);
    if (status == ERROR_SUCCESS) {
      EXPECT_EQ(name.substr(0, length), c.name);
      // For the 1023-character name this is index 1023, the buffer's last byte.
      EXPECT_EQ(name[length], '\0');
      EXPECT_EQ(type, c.type);
      EXPECT_EQ(data.substr(0, size), c.data);
    } else if (status == ERROR_MORE_DATA && !c.name.empty()) {
      // When only the data is too long, the name is still delivered. Position 3 has an empty name
      // in its row because there the name itself does not fit, and only the status is checked.
      EXPECT_EQ(name.substr(0, length), c.name);
      EXPECT_EQ(size, 1025u);  // the size the data needs
    }
  }
}

TEST_F(Enumeration, ValueArgumentsThatAreRefused) {
  // A value exists at position 0, so the refusals below come from the arguments and not from an
  // empty key.
  ASSERT_EQ(set(key_, "v", "x"), ERROR_SUCCESS);
  char name[16];
  DWORD length = sizeof name;
  DWORD reserved = 0;
  BYTE data[4];
  EXPECT_EQ(RegEnumValueA(key_, 0, nullptr, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegEnumValueA(key_, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegEnumValueA(key_, 0, name, &length, &reserved, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  // A data buffer without a size is refused, because the call could not know how much room it has.
  EXPECT_EQ(RegEnumValueA(key_, 0, name, &length, nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(Enumeration, ManyEntriesWalkWhole) {
  constexpr int kCount = 2000;
  for (int i = 0; i < kCount; ++i) {
    // Starting at 100000 keeps all numbers six digits wide, k100000 to k101999. Name order then
    // equals creation order, and one expected list serves both the sorted sub-keys and the values
    // in written order.
    std::string name = "k" + std::to_string(100000 + i);
    HKEY sub = nullptr;
    ASSERT_EQ(RegCreateKeyA(key_, name.c_str(), &sub), ERROR_SUCCESS);
    RegCloseKey(sub);
    ASSERT_EQ(set(key_, name.c_str(), "x"), ERROR_SUCCESS);
  }
  std::vector<std::string> keys = sub_keys(key_);
  std::vector<std::string> names = values(key_);
  ASSERT_EQ(keys.size(), std::size_t{kCount});
  ASSERT_EQ(names.size(), std::size_t{kCount});
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(keys[static_cast<std::size_t>(i)], "k" + std::to_string(100000 + i));
    EXPECT_EQ(names[static_cast<std::size_t>(i)], "k" + std::to_string(100000 + i));
  }
}

}  // namespace
