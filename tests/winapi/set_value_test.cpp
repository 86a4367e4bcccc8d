/*
 * Checks writing values through the layer, reading the outcome back with direct Windows calls. The
 * count decides how many bytes are stored, and it is held against the size of the data before
 * Windows is called. There are two kinds of refusal: a count outside the data gives status 87,
 * ERROR_INVALID_PARAMETER, while data that is neither text nor integer gives nil. In both cases
 * the value stored before must remain.
 */
#include "layer_test.h"

namespace winapi_test {
namespace {

using LayerSetValue = LayerTest;

const Stored kEarlier{REG_BINARY, "earlier"};

// Each case writes the value "v", which holds kEarlier beforehand, so a
// call that must not reach Windows shows it by leaving kEarlier in place.
TEST_F(LayerSetValue, StoresExactlyTheBytesTheCountSays) {
  struct Case {
    const char* what;
    Value data;
    runtime::Argument count;
    Value type;
    Value status;
    Stored stored;
  };
  // A text offers its bytes plus one closing zero: "00" may be stored with count 3, while "abc"
  // allows 4 and is refused at 5. An integer offers its low 32 bits as four little-endian bytes,
  // so 0x100000002 is stored as 02 00 00 00 and 0x0201 with count 1 as 01. A count of 5.9 is cut
  // to 5, and one left out is 0.
  const Case cases[] = {
      {"a text without its zero", "00.00", 5, REG_SZ, 0, {REG_SZ, "00.00"}},
      {"the empty text", "", 0, REG_SZ, 0, {REG_SZ, ""}},
      {"the leading bytes", "The default value", 3, REG_SZ, 0, {REG_SZ, "The"}},
      {"with the zero past the text", "00", 3, REG_SZ, 0, {REG_SZ, "00\0"s}},
      {"zero bytes inside", "\x01\0\0\0"s, 4, REG_DWORD, 0, {REG_DWORD, "\x01\0\0\0"s}},
      {"count left out", "abc", omitted(), REG_SZ, 0, {REG_SZ, ""}},
      {"count with a fraction", "abcdef", 5.9, REG_BINARY, 0, {REG_BINARY, "abcde"}},
      {"type left as nil", "abc", 3, Value(), 0, {REG_NONE, "abc"}},
      {"a type that does not fit", "abc", 3, REG_DWORD, 0, {REG_DWORD, "abc"}},
      {"an integer", 1, 4, REG_DWORD, 0, {REG_DWORD, "\x01\0\0\0"s}},
      {"a negative integer", -1, 4, REG_DWORD, 0, {REG_DWORD, "\xFF\xFF\xFF\xFF"s}},
      {"an integer past 32 bits", std::int64_t{0x100000002}, 4, REG_DWORD, 0, {REG_DWORD, "\x02\0\0\0"s}},
      {"an integer's low bytes", 0x0201, 1, REG_BINARY, 0, {REG_BINARY, "\x01"}},
      // Counts that would have Windows read outside the data.
      {"a negative count", "abc", -1, REG_SZ, 87, kEarlier},
      {"a count past the zero", "abc", 5, REG_SZ, 87, kEarlier},
      {"a count past the integer", 1, 5, REG_DWORD, 87, kEarlier},
  };
  Value key = open_key("Software\\Values");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, since the one before may have replaced it.
    put(key, "v", kEarlier.type, kEarlier.bytes);
    EXPECT_EQ(REGSETVALUEEX({key, "v", c.type, c.data, c.count}), c.status);
    EXPECT_EQ(get(key, "v"), c.stored);
  }
}

TEST_F(LayerSetValue, DataThatIsNeitherTextNorIntegerIsRefusedWithNil) {
  // 5.0 is refused although it is a whole number: the type of the data decides, not its amount.
  const Value refused[] = {Value(), 5.0, 2.5, true, *runtime::Date::from_ymd(2010, 3, 26), Value::array({1})};
  Value key = open_key("Software\\Values");
  put(key, "v", kEarlier.type, kEarlier.bytes);
  for (const Value& data : refused) {
    SCOPED_TRACE(::testing::PrintToString(data));
    // A count of 0 fits whatever the data is, so the nil can only come from the kind of data.
    EXPECT_EQ(REGSETVALUEEX({key, "v", REG_SZ, data, 0}), Value());
    // The same call on a name not yet stored shows that a refusal creates no empty value either.
    EXPECT_EQ(REGSETVALUEEX({key, "absent", REG_SZ, data, 0}), Value());
  }
  EXPECT_EQ(REGSETVALUEEX({key, "v", REG_SZ}), Value());
  EXPECT_EQ(get(key, "v"), kEarlier);
  EXPECT_EQ(get(key, "absent"), std::nullopt);
}

TEST_F(LayerSetValue, NameThatIsEmptyMissingOrNotATextWritesTheDefaultValue) {
  // Held as arguments and not as values, because omitted() stands for an argument left out.
  const runtime::Argument names[] = {"", Value(), omitted(), 7};
  Value key = open_key("Software\\Values");
  std::string data = "a";
  for (const runtime::Argument& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name.value()));
    data += "a";  // a new text each time shows this write reached the default value
    EXPECT_EQ(REGSETVALUEEX({key, name, REG_SZ, data, static_cast<std::int64_t>(data.size())}), Value(0));
    // A null name makes Windows read the default value.
    EXPECT_EQ(get(key, nullptr), (Stored{REG_SZ, data}));
  }
}

TEST_F(LayerSetValue, NameIsCutAtItsFirstZeroByte) {
  Value key = open_key("Software\\Values");
  EXPECT_EQ(REGSETVALUEEX({key, "ab\0cd"s, REG_SZ, "x", 1}), Value(0));
  EXPECT_EQ(get(key, "ab"), (Stored{REG_SZ, "x"}));
}

// The data goes to Windows from the variable's own text, which stays as it
// was; the key may come by reference too, in either form of the root key.
TEST_F(LayerSetValue, ArgumentsByReferenceAreReadAndLeftAlone) {
  Value root = kCurrentUserSigned;
  Value name = "v";
  Value type = REG_BINARY;
  // Seven bytes, a zero on each side of five letters, matching the count below.
  Value data = "\0bytes\0"s;
  Value count = 7;
  EXPECT_EQ(REGSETVALUEEX({ref(root), ref(name), ref(type), ref(data), ref(count)}), Value(0));
  // Written through the signed form of the root key and read through the unsigned one, so both
  // reach the same key.
  EXPECT_EQ(get(kCurrentUser, "v"), (Stored{REG_BINARY, "\0bytes\0"s}));
  EXPECT_EQ(root, kCurrentUserSigned);
  EXPECT_EQ(data, Value("\0bytes\0"s));
  EXPECT_EQ(count, Value(7));
}

TEST_F(LayerSetValue, WindowsRefusesAWriteThroughAReadOnlyHandle) {
  open_key("Software\\Values");
  Value read_only;
  ASSERT_EQ(REGOPENKEYEX({kCurrentUser, "Software\\Values", kReadOnly, ref(read_only)}), Value(0));
  // Goes through a second handle with full access, because the read-only one could not store the
  // starting value.
  put(open_key("Software\\Values"), "v", REG_SZ, "before");
  EXPECT_NE(REGSETVALUEEX({read_only, "v", REG_SZ, "after", 5}), Value(0));
  // Reading through the same handle still works, so the write failed for lack of access and not
  // because the handle was bad.
  EXPECT_EQ(get(read_only, "v"), (Stored{REG_SZ, "before"}));
}

TEST_F(LayerSetValue, KeyThatIsNotANumberFails) {
  // The text holds the root key's number but is not converted.
  const Value keys[] = {Value(), "2147483649"};
  for (const Value& key : keys) {
    SCOPED_TRACE(::testing::PrintToString(key));
    EXPECT_NE(REGSETVALUEEX({key, "v", REG_SZ, "x", 1}), Value(0));
  }
}

}  // namespace
}  // namespace winapi_test
