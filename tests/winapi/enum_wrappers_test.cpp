/*
 * Checks the two enumeration calls against keys and values that the fixture writes straight into
 * the store. A walk counts a position up from 0 until the status is 259, ERROR_NO_MORE_ITEMS. No
 * order of entries is assumed, so what was seen is compared as a set or looked up by name. The
 * name variable is overwritten even by a failed call, while the data variable changes only when a
 * text or number was read; presetting both tells these outcomes apart.
 */
#include <map>
#include <set>

#include "layer_test.h"

namespace winapi_test {
namespace {

using LayerEnumWrappers = LayerTest;

TEST_F(LayerEnumWrappers, WalkingTheSubKeysEndsWithNoMoreItems) {
  const std::string longest(255, 'k');
  Value key = open_key("Software\\Walk");
  for (const std::string& name : {"alpha"s, "beta"s, longest}) open_key("Software\\Walk\\" + name);

  std::set<std::string> seen;
  Value name;
  std::int64_t position = 0;
  // The position moves on only after status 0, so three sub-keys leave it at 3. One of them has
  // 255 characters, the most Windows allows in a key name.
  for (; REGENUMKEY({key, position, ref(name)}) == Value(0); ++position) seen.insert(name.text());
  EXPECT_EQ(position, 3);
  EXPECT_EQ(seen, (std::set<std::string>{"alpha", "beta", longest}));
  EXPECT_EQ(name, Value(""));  // the end leaves the zeroed buffer

  EXPECT_EQ(REGENUMKEY({key, -1, ref(name)}), Value(259));
  EXPECT_EQ(REGENUMKEY({open_key("Software\\Walk\\alpha"), 0, ref(name)}), Value(259));
}

// In a walk that reuses one data variable, a value of a type other than
// REG_SZ or REG_DWORD leaves the data of the value before it.
TEST_F(LayerEnumWrappers, WalkingTheValuesHandsBackTextsAndNumbers) {
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
    Value data;  // nil: the data of the previous entry is kept
  };
  const std::string full(1024, 'z');
  // Texts end at their first zero byte or, as with the 1024 bytes of "full", where the data ends.
  // Numbers are little-endian and signed: 00 00 00 80 is -2147483648, and the two bytes 01 02 read
  // as 0x0201 with the missing high bytes as zero.
  const Case cases[] = {
      {"", REG_SZ, "The default value", "The default value"},
      {"plain", REG_SZ, "00.00", "00.00"},
      {"terminated", REG_SZ, "00.00\0"s, "00.00"},
      {"inner zero", REG_SZ, "ab\0cd"s, "ab"},
      {"empty", REG_SZ, "", ""},
      {"full", REG_SZ, full, full},
      {"one", REG_DWORD, "\x01\0\0\0"s, 1},
      {"minus one", REG_DWORD, "\xFF\xFF\xFF\xFF"s, -1},
      {"most negative", REG_DWORD, "\0\0\0\x80"s, std::int64_t{-2147483648}},
      {"short number", REG_DWORD, "\x01\x02"s, 0x0201},
      {"binary", REG_BINARY, "\x05\0"s, Value()},
      {"expandable", REG_EXPAND_SZ, "%PATH%\0"s, Value()},
      {"multi", REG_MULTI_SZ, "a\0b\0\0"s, Value()},
      {"none", REG_NONE, "x", Value()},
  };
  Value key = open_key("Software\\Walk");
  std::map<std::string, const Case*> by_name;
  for (const Case& c : cases) {
    put(key, c.name, c.type, c.bytes);
    by_name[c.name] = &c;
  }

  Value name;
  Value data = "before the walk";
  std::int64_t position = 0;
  for (;; ++position) {
    // Copied before the call, which may overwrite data. If a binary value comes first in the walk,
    // the text expected here is still "before the walk".
    Value previous = data;
    Value status = REGENUMVALUE({key, position, ref(name), ref(data)});
    if (status != Value(0)) {
      EXPECT_EQ(status, Value(259));
      break;
    }
    ASSERT_TRUE(name.is_text());
    SCOPED_TRACE(name.text());
    auto found = by_name.find(name.text());
    ASSERT_NE(found, by_name.end());
    EXPECT_EQ(data, found->second->data.is_nil() ? previous : found->second->data);
    // Erasing makes a name handed back twice fail its lookup, and leaves the map empty only if
    // each stored value was met.
    by_name.erase(found);
  }
  EXPECT_TRUE(by_name.empty());
  EXPECT_EQ(position, static_cast<std::int64_t>(std::size(cases)));
}

TEST_F(LayerEnumWrappers, NamesAndDataThatDoNotFitGiveMoreData) {
  Value key = open_key("Software\\Walk");
  // With its closing zero this name takes 1024 characters, the largest that fits; one more gives
  // 234, ERROR_MORE_DATA.
  const std::string longest(1023, 'n');
  put(key, longest.c_str(), REG_SZ, "fits");
  Value name;
  Value data;
  EXPECT_EQ(REGENUMVALUE({key, 0, ref(name), ref(data)}), Value(0));
  EXPECT_EQ(name, Value(longest));
  EXPECT_EQ(data, Value("fits"));

  const struct {
    const char* what;
    std::string name;
    std::string bytes;
  } too_big[] = {
      {"a name of 1024 characters", std::string(1024, 'n'), "x"},
      {"1025 bytes of data", "big", std::string(1025, 'd')},
  };
  for (const auto& c : too_big) {
    SCOPED_TRACE(c.what);
    // The first three letters, "nnn" or "big", give each case a key of its own, so its value is
    // the only one and sits at position 0.
    Value fresh = open_key("Software\\Walk\\" + c.name.substr(0, 3));
    put(fresh, c.name.c_str(), REG_SZ, c.bytes);
    EXPECT_EQ(REGENUMVALUE({fresh, 0, ref(name), ref(data)}), Value(234));
  }
}

TEST_F(LayerEnumWrappers, ResultsAreStoredOnlyByReference) {
  Value key = open_key("Software\\Walk");
  put(key, "v", REG_SZ, "text");
  open_key("Software\\Walk\\sub");
  Value name = "old name";
  Value data = "old data";
  EXPECT_EQ(REGENUMVALUE({key, 0, name, data}), Value(0));
  EXPECT_EQ(REGENUMVALUE({key, omitted()}), Value(0));  // position 0
  EXPECT_EQ(REGENUMKEY({key, 0, name}), Value(0));
  EXPECT_EQ(REGENUMKEY({key}), Value(0));
  EXPECT_EQ(name, Value("old name"));
  EXPECT_EQ(data, Value("old data"));

  EXPECT_NE(REGENUMVALUE({"key", 0, ref(name), ref(data)}), Value(0));
  EXPECT_NE(REGENUMKEY({omitted(), 0, ref(name)}), Value(0));
}

// A call that fails without touching the buffers stores only what they
// held before it: an empty name, and no data for the preset type REG_NONE.
TEST_F(LayerEnumWrappers, FailedCallStoresOnlyTheZeroedBuffers) {
  Value key = open_key("Software\\Walk");
  put(key, "v", REG_SZ, "text");
  open_key("Software\\Walk\\sub");
  Value name = "old name";
  Value data = "old data";
  winreg_test_fail_call("RegEnumValueA", 1, 5);
  EXPECT_EQ(REGENUMVALUE({key, 0, ref(name), ref(data)}), Value(5));
  EXPECT_EQ(name, Value(""));
  EXPECT_EQ(data, Value("old data"));
  // Set again because the call above emptied it; otherwise the last check would pass even if
  // nothing were stored.
  name = "old name";
  winreg_test_fail_call("RegEnumKeyA", 1, 5);
  EXPECT_EQ(REGENUMKEY({key, 0, ref(name)}), Value(5));
  EXPECT_EQ(name, Value(""));
}

}  // namespace
}  // namespace winapi_test
