#include <vector>

#include "layer_test.h"

namespace winapi_test {
namespace {

using LayerQueryValue = LayerTest;

struct Read {
  Value status;
  Value type;
  Value data;
  Value size;
};

// Reads `name` with all three results passed by reference; the data
// variable starts out as "kept" so that a read that stores none shows it.
Read read(const Value& key, const Value& name) {
  Read r{Value(), "not set", "kept", "not set"};
  r.status = REGQUERYVALUEEX({key, name, ref(r.type), ref(r.data), ref(r.size)});
  return r;
}

TEST_F(LayerQueryValue, HandsBackTypeDataAndSizeAsWindowsDeliversThem) {
  struct Case {
    const char* what;
    DWORD type;
    std::string bytes;
    Value status;
    Value data;  // "kept" when nothing is stored
    Value size;
  };
  const std::string fits(1024, 'f');
  const std::string too_long(1025, 'g');
  const Case cases[] = {
      {"a number", REG_DWORD, "\x01\0\0\0"s, 0, "\x01\0\0\0"s, 4},
      {"binary with zero bytes", REG_BINARY, "\0a\0b\0\xFF"s, 0, "\0a\0b\0\xFF"s, 6},
      {"a text stored with its zero", REG_SZ, "00\0"s, 0, "00\0"s, 3},
      {"a text stored without one", REG_SZ, "00", 0, "00", 2},
      {"no data", REG_SZ, "", 0, "", 0},
      {"exactly 1024 bytes", REG_BINARY, fits, 0, fits, 1024},
      {"1025 bytes", REG_BINARY, too_long, 234, "kept", 1025},
  };
  Value key = open_key("Software\\Values");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(key, "v", c.type, c.bytes);
    Read r = read(key, "v");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.type, Value(static_cast<std::int32_t>(c.type)));
    EXPECT_EQ(r.data, c.data);
    EXPECT_EQ(r.size, c.size);
  }
}

TEST_F(LayerQueryValue, MissingValueKeepsTheDataAndFailedCallStoresThePresets) {
  Value key = open_key("Software\\Values");
  Read missing = read(key, "absent");
  EXPECT_EQ(missing.status, Value(2));
  EXPECT_EQ(missing.data, Value("kept"));

  // A failure that leaves the locals alone hands back their presets.
  put(key, "v", REG_BINARY, "abc");
  winreg_test_fail_call("RegQueryValueExA", 1, 5);
  Read refused = read(key, "v");
  EXPECT_EQ(refused.status, Value(5));
  EXPECT_EQ(refused.type, Value(REG_SZ));
  EXPECT_EQ(refused.data, Value("kept"));
  EXPECT_EQ(refused.size, Value(1024));
}

TEST_F(LayerQueryValue, EmptyMissingOrNonTextNameReadsTheDefaultValue) {
  Value key = open_key("Software\\Values");
  put(key, "", REG_SZ, "The default value");
  const Value names[] = {"", Value(), 3.5};
  for (const Value& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    Read r = read(key, name);
    EXPECT_EQ(r.status, Value(0));
    EXPECT_EQ(r.data, Value("The default value"));
    EXPECT_EQ(r.size, Value(17));
  }
  Value data;
  EXPECT_EQ(REGQUERYVALUEEX({key, omitted(), omitted(), ref(data)}), Value(0));
  EXPECT_EQ(data, Value("The default value"));
}

TEST_F(LayerQueryValue, NameIsCutAtItsFirstZeroByte) {
  Value key = open_key("Software\\Values");
  put(key, "ab", REG_SZ, "short name");
  EXPECT_EQ(read(key, "ab\0cd"s).data, Value("short name"));
}

// What the variables hold on entry limits and changes nothing.
TEST_F(LayerQueryValue, ResultVariablesAreNeverRead) {
  Value key = open_key("Software\\Values");
  put(key, "v", REG_BINARY, "0123456789");
  const Value entries[] = {Value(), 4, "   ", REG_DWORD, Value::array({1})};
  for (const Value& entry : entries) {
    SCOPED_TRACE(::testing::PrintToString(entry));
    Value type = entry;
    Value data = entry;
    Value size = entry;
    EXPECT_EQ(REGQUERYVALUEEX({key, "v", ref(type), ref(data), ref(size)}), Value(0));
    EXPECT_EQ(type, Value(REG_BINARY));
    EXPECT_EQ(data, Value("0123456789"));
    EXPECT_EQ(size, Value(10));
  }
}

// The key object asks for the size alone by passing 0 as the data; the
// buffer still goes to Windows, so the answer is that of a full read.
TEST_F(LayerQueryValue, SizeOnlyQueryAnswersAsAFullRead) {
  Value key = open_key("Software\\Values");
  put(key, "small", REG_BINARY, "abc");
  put(key, "large", REG_BINARY, std::string(1025, 'x'));
  Value data = 0;
  Value size;
  EXPECT_EQ(REGQUERYVALUEEX({key, "small", omitted(), data, ref(size)}), Value(0));
  EXPECT_EQ(size, Value(3));
  EXPECT_EQ(REGQUERYVALUEEX({key, "large", omitted(), data, ref(size)}), Value(234));
  EXPECT_EQ(size, Value(1025));
  EXPECT_EQ(data, Value(0));

  // Nothing by reference: only the status comes back.
  Value type = "t";
  size = "s";
  EXPECT_EQ(REGQUERYVALUEEX({key, "small", type, data, size}), Value(0));
  EXPECT_EQ(REGQUERYVALUEEX({key, "small"}), Value(0));
  EXPECT_EQ(type, Value("t"));
  EXPECT_EQ(size, Value("s"));
}

// The stores go 4, 3, 5: a variable passed twice holds the later one.
TEST_F(LayerQueryValue, OneVariableInTwoPlacesHoldsTheLaterStore) {
  struct Case {
    const char* what;
    std::size_t first;
    std::size_t second;
    bool fail;  // the read fails, leaving the type at its preset
    Value expected;
  };
  const Case cases[] = {
      {"type and size", 3, 5, false, 6},
      {"data and type", 4, 3, false, REG_BINARY},
      {"data and size", 4, 5, false, 6},
      {"data and type, failed read", 4, 3, true, REG_SZ},
  };
  Value key = open_key("Software\\Values");
  put(key, "v", REG_BINARY, "sixsix");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fail) winreg_test_fail_call("RegQueryValueExA", 1, 5);
    Value shared = "old";
    Value other;
    std::vector<runtime::Argument> arguments = {key, "v", ref(other), ref(other), ref(other)};
    arguments[c.first - 1] = ref(shared);
    arguments[c.second - 1] = ref(shared);
    REGQUERYVALUEEX(runtime::Arguments(std::move(arguments)));
    EXPECT_EQ(shared, c.expected);
  }
}

TEST_F(LayerQueryValue, KeyThatIsNotANumberFailsAndKeepsTheData) {
  const Value keys[] = {Value(), "key", false};
  for (const Value& key : keys) {
    SCOPED_TRACE(::testing::PrintToString(key));
    Read r = read(key, "v");
    EXPECT_NE(r.status, Value(0));
    EXPECT_EQ(r.data, Value("kept"));
  }
}

}  // namespace
}  // namespace winapi_test
