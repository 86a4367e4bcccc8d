// Values: written and read byte for byte, sizes, names, limits.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "registry_helpers.h"
#include "support/temp_registry.h"

namespace {

using namespace registry_test;
using namespace std::string_literals;

// The registry is set up with the fixture object, before SetUp creates the key, and goes away
// after TearDown has closed it, so the handle is only used while its registry exists.
class Values : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = create("Software\\Tavrin\\Quelvar");
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use key_
    // unchecked.
    ASSERT_NE(key_, nullptr);
  }
  void TearDown() override { RegCloseKey(key_); }

  test_support::TempRegistry temp_;
  HKEY key_ = nullptr;
};

// The s suffix on literals keeps their zero bytes: "00\0"s has three bytes, while the same literal
// without it would end at the first zero and test nothing about terminators.
TEST_F(Values, StoredByteForByte) {
  struct Case {
    const char* name;
    DWORD type;
    std::string data;
  };
  const std::vector<Case> cases = {
      {"Text", REG_SZ, "00.00"},                        // no terminating zero added
      {"WithZero", REG_SZ, "00\0"s},                    // nor one taken away
      {"Inner", REG_SZ, "a\0b\0c"s},                    // zero bytes inside kept
      {"Empty", REG_SZ, ""},
      {"Number", REG_DWORD, "\x01\x00\x00\x00"s},
      {"Short", REG_DWORD, "\x01\x02\x03"s},            // a type that does not fit the data is kept as given
      {"Binary", REG_BINARY, "\xFF\x00\x80\x7F"s},
      {"Odd", 0x12345678, "x"},
      {"", REG_SZ, "The default value"},
      {"it's \"quoted\"; DELETE FROM vals; --", REG_SZ, "'); DROP TABLE vals; --"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(set(key_, c.name, c.data, c.type), ERROR_SUCCESS);
    Read read = get(key_, c.name);
    EXPECT_EQ(read.status, ERROR_SUCCESS);
    EXPECT_EQ(read.type, c.type);
    // The size is checked apart from the data because it must count exactly the bytes given to
    // set: 5 for "00.00", 3 for "00\0"s and 0 for the empty text.
    EXPECT_EQ(read.size, c.data.size());
    EXPECT_EQ(read.data, c.data);
  }
}

// Two spellings reach one value, and a null name and an empty name both reach the default value,
// whichever of them was used to write it.
TEST_F(Values, NamesAreCaseBlindAndNullIsTheDefault) {
  ASSERT_EQ(set(key_, "Label", "first"), ERROR_SUCCESS);
  ASSERT_EQ(set(key_, "LABEL", "second"), ERROR_SUCCESS);
  EXPECT_EQ(get(key_, "label").data, "second");
  ASSERT_EQ(set(key_, nullptr, "default"), ERROR_SUCCESS);
  EXPECT_EQ(get(key_, "").data, "default");
  ASSERT_EQ(set(key_, "", "again"), ERROR_SUCCESS);
  EXPECT_EQ(get(key_, nullptr).data, "again");
  // The case of the first write stays, as for keys.
  char name[32];
  DWORD length = sizeof name;
  // Two values exist by now, Label and the default one. Index 0 gives Label, the one written
  // first.
  ASSERT_EQ(RegEnumValueA(key_, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Label");
}

// The new data is shorter, 4 bytes after 17, so anything left over from the old text would show in
// the read.
TEST_F(Values, OverwriteReplacesTypeAndData) {
  ASSERT_EQ(set(key_, "v", "a long text value"), ERROR_SUCCESS);
  ASSERT_EQ(set(key_, "v", "\x02\x00\x00\x00"s, REG_DWORD), ERROR_SUCCESS);
  Read read = get(key_, "v");
  EXPECT_EQ(read.type, DWORD{REG_DWORD});
  EXPECT_EQ(read.data, "\x02\x00\x00\x00"s);
}

TEST_F(Values, SizesAndBuffers) {
  ASSERT_EQ(set(key_, "v", "12345"), ERROR_SUCCESS);
  struct Case {
    DWORD capacity;
    LONG status;
  };
  // The value has 5 bytes and no terminator, so 5 is an exact fit and 4 is one short. A capacity
  // of 0 with a real buffer counts as too small, unlike the null buffer further down, which
  // succeeds.
  for (const Case& c : std::vector<Case>{{5, ERROR_SUCCESS}, {4, ERROR_MORE_DATA}, {0, ERROR_MORE_DATA}}) {
    SCOPED_TRACE(c.capacity);
    char buffer[8] = "-------";
    DWORD type = 0;
    DWORD size = c.capacity;
    EXPECT_EQ(RegQueryValueExA(key_, "v", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), c.status);
    EXPECT_EQ(size, 5u);  // the size needed, either way
    // The type is filled in even when the data does not fit.
    EXPECT_EQ(type, DWORD{REG_SZ});
  }
  // No buffer: the size and type alone.
  DWORD type = 0;
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(key_, "v", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 5u);
  // With nothing to fill in, the call is a plain test of whether the value exists.
  EXPECT_EQ(RegQueryValueExA(key_, "v", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // A buffer without its size is refused.
  char buffer[8];
  EXPECT_EQ(RegQueryValueExA(key_, "v", nullptr, &type, reinterpret_cast<BYTE*>(buffer), nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST_F(Values, MissingValuesAndKeys) {
  EXPECT_EQ(get(key_, "Missing").status, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(get(key_, "").status, ERROR_FILE_NOT_FOUND);  // no default value yet
  ASSERT_EQ(set(key_, "Sibling", "x"), ERROR_SUCCESS);
  HKEY child = create("Software\\Tavrin\\Quelvar\\Child");
  EXPECT_EQ(get(child, "Sibling").status, ERROR_FILE_NOT_FOUND);  // values belong to one key
  RegCloseKey(child);
}

// Names may have up to 16383 characters. One more is an invalid parameter when writing, but when
// reading it is merely a name that is not found.
TEST_F(Values, Limits) {
  const std::string longest_name(16383, 'n');
  const std::string too_long_name(16384, 'n');
  // This is 1048576 bytes. Reading it back needs an explicit capacity, since the default of 4096
  // in get would give ERROR_MORE_DATA. The oversized write below passes the same string but claims
  // 0x7FFFFFFF bytes, so it has to be refused on the number alone, before the data is read.
  const std::string mebibyte(1 << 20, '\xA5');
  EXPECT_EQ(set(key_, longest_name.c_str(), "x"), ERROR_SUCCESS);
  EXPECT_EQ(get(key_, longest_name.c_str()).data, "x");
  EXPECT_EQ(set(key_, too_long_name.c_str(), "x"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(get(key_, too_long_name.c_str()).status, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(set(key_, "Big", mebibyte, REG_BINARY), ERROR_SUCCESS);
  Read read = get(key_, "Big", 1 << 20);
  EXPECT_EQ(read.status, ERROR_SUCCESS);
  EXPECT_EQ(read.data, mebibyte);
  // Beyond the data limit: refused, and the earlier value stays.
  EXPECT_EQ(RegSetValueExA(key_, "Big", 0, REG_BINARY, bytes(mebibyte), 0x7FFFFFFF), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(get(key_, "Big", 1 << 20).data, mebibyte);
  // Data announced but not given.
  EXPECT_EQ(RegSetValueExA(key_, "Null", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  // A null pointer is fine when the size is 0 and stores an empty value; it is the announced 4
  // bytes that make the call above fail.
  EXPECT_EQ(RegSetValueExA(key_, "Null", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  EXPECT_EQ(get(key_, "Null").size, 0u);
}

// RegQueryValueA takes a sub key path instead of a value name. The child's handle is closed before
// the reads, so they have to find the key by its path.
TEST_F(Values, QueryValueReadsTheDefaultValueOfAKeyOrSubKey) {
  HKEY child = create("Software\\Tavrin\\Quelvar\\Child");
  ASSERT_EQ(set(child, "", "child default\0"s), ERROR_SUCCESS);
  ASSERT_EQ(set(key_, nullptr, "own default"), ERROR_SUCCESS);
  RegCloseKey(child);
  struct Case {
    const char* sub_key;
    LONG capacity;
    LONG status;
    LONG size;
    std::string data;
  };
  // "child default" plus its zero makes 14 bytes, so a capacity of 13 is one short and reports 14.
  // "own default" was stored without a zero and comes back as 11. When the key is missing or the
  // path is bad, the size keeps the 1024 passed in. A trailing backslash is accepted, a leading
  // one is not.
  const std::vector<Case> cases = {
      {"Child", 1024, ERROR_SUCCESS, 14, "child default\0"s},
      {"CHILD\\", 1024, ERROR_SUCCESS, 14, "child default\0"s},
      {nullptr, 1024, ERROR_SUCCESS, 11, "own default"},
      {"", 1024, ERROR_SUCCESS, 11, "own default"},
      {"Child", 13, ERROR_MORE_DATA, 14, ""},
      {"Missing", 1024, ERROR_FILE_NOT_FOUND, 1024, ""},
      {"\\Child", 1024, ERROR_BAD_PATHNAME, 1024, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub_key == nullptr ? "(null)" : c.sub_key);
    std::string buffer(1024, '\x7F');
    LONG size = c.capacity;
    EXPECT_EQ(RegQueryValueA(key_, c.sub_key, buffer.data(), &size), c.status);
    EXPECT_EQ(size, c.size);
    // The buffer is compared only after success; nothing is asserted about its content after a
    // failure.
    if (c.status == ERROR_SUCCESS) {
      EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(size)), c.data);
    }
  }
  // A key whose default value was never set reads as the empty text.
  HKEY bare = create("Software\\Tavrin\\Quelvar\\Bare");
  RegCloseKey(bare);
  char buffer[4] = "xxx";
  LONG size = sizeof buffer;
  // RegQueryValueExA answers ERROR_FILE_NOT_FOUND for an unset default value, but this call
  // succeeds with a lone zero byte, hence size 1. The buffer starts as "xxx" to show that the zero
  // was written.
  EXPECT_EQ(RegQueryValueA(key_, "Bare", buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 1);
  EXPECT_EQ(buffer[0], '\0');
}

// The stored zero counts towards the size: 1023 letters plus the zero fill the 1024 bytes exactly,
// while 1024 letters plus the zero need 1025 and give ERROR_MORE_DATA.
TEST_F(Values, QueryValueAtTheBufferEdge) {
  const std::string fits = std::string(1023, 'd') + '\0';
  const std::string over = std::string(1024, 'd') + '\0';
  for (const auto& [data, status] : {std::pair{fits, ERROR_SUCCESS}, std::pair{over, ERROR_MORE_DATA}}) {
    ASSERT_EQ(set(key_, "", data), ERROR_SUCCESS);
    std::string buffer(1024, '\x7F');
    LONG size = 1024;
    EXPECT_EQ(RegQueryValueA(key_, nullptr, buffer.data(), &size), status);
    EXPECT_EQ(size, static_cast<LONG>(data.size()));
    if (status == ERROR_SUCCESS) {
      // Compares all 1024 bytes, so the last one must be the stored zero and not the 0x7F filler.
      EXPECT_EQ(buffer, data);
    }
  }
}

}  // namespace
