/*
 * Checks the plain open and query calls and the operation that does nothing. A query reads the
 * default value of a sub-key, or of the key itself when no name is given, and hands the bytes back
 * with their zeros. Its result variable changes only on success and only when passed by reference,
 * so the tests preset it to "kept" and look for that text afterwards.
 */
#include "layer_test.h"

namespace winapi_test {
namespace {

using LayerPlainWrappers = LayerTest;

TEST_F(LayerPlainWrappers, OpenHandsBackTheHandleOnlyByReference) {
  Value key = open_key("Software\\Sub");
  put(key, "probe", REG_SZ, "here");
  const Value roots[] = {kCurrentUser, kCurrentUserSigned, 2147483649.5};
  for (const Value& root : roots) {
    SCOPED_TRACE(::testing::PrintToString(root));
    Value handle = "text";
    ASSERT_EQ(REGOPENKEY({root, "Software\\Sub", ref(handle)}), Value(0));
    EXPECT_EQ(get(handle, "probe"), (Stored{REG_SZ, "here"}));
    EXPECT_EQ(REGCLOSEKEY({handle}), Value(0));
  }
  Value untouched = true;
  EXPECT_EQ(REGOPENKEY({kCurrentUser, "Software\\Sub", untouched}), Value(0));
  EXPECT_EQ(REGOPENKEY({kCurrentUser, "Software\\Sub"}), Value(0));
  EXPECT_EQ(untouched, Value(true));
  // A text is no key, even one that spells an existing path.
  EXPECT_NE(REGOPENKEY({"Software", "Sub", ref(untouched)}), Value(0));
}

TEST_F(LayerPlainWrappers, QueryReadsTheDefaultValueOfTheKeyOrItsSubKey) {
  struct Case {
    const char* what;
    std::string stored;  // the sub-key's default value, as REG_SZ
    Value status;
    Value text;  // "kept" when nothing is stored
  };
  // The closing zero counts toward the limit: 1023 letters and a zero make 1024 bytes and fit, one
  // letter more gives 234, ERROR_MORE_DATA.
  const std::string fits = std::string(1023, 'f') + '\0';
  const std::string too_long = std::string(1024, 'g') + '\0';
  const Case cases[] = {
      {"a text with its zero", "abc\0"s, 0, "abc\0"s},
      {"zero bytes inside", "a\0b\0"s, 0, "a\0b\0"s},
      {"1024 bytes", fits, 0, fits},
      {"1025 bytes", too_long, 234, "kept"},
  };
  Value key = open_key("Software\\Sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the default value left by the previous case.
    put(key, "", REG_SZ, c.stored);
    Value text = "kept";
    EXPECT_EQ(REGQUERYVALUE({kCurrentUser, "Software\\Sub", ref(text)}), c.status);
    EXPECT_EQ(text, c.text);
  }

  // No name, or the empty one, reads the default value of the key itself.
  put(key, "", REG_SZ, "own\0"s);
  const Value names[] = {"", Value(), 4};
  for (const Value& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    Value text;
    EXPECT_EQ(REGQUERYVALUE({key, name, ref(text)}), Value(0));
    EXPECT_EQ(text, Value("own\0"s));
  }
}

TEST_F(LayerPlainWrappers, QueryFailuresStoreNothing) {
  Value key = open_key("Software\\Sub");
  put(key, "", REG_SZ, "abc\0"s);
  // Shared by the three failing calls below, so the one check after them covers each.
  Value text = "kept";
  EXPECT_EQ(REGQUERYVALUE({kCurrentUser, "Software\\Missing", ref(text)}), Value(2));
  winreg_test_fail_call("RegQueryValueA", 1, 5);
  EXPECT_EQ(REGQUERYVALUE({kCurrentUser, "Software\\Sub", ref(text)}), Value(5));
  EXPECT_NE(REGQUERYVALUE({Value(), "Software\\Sub", ref(text)}), Value(0));
  EXPECT_EQ(text, Value("kept"));
  // This query succeeds, but the variable is passed by value and so stays as it was.
  EXPECT_EQ(REGQUERYVALUE({kCurrentUser, "Software\\Sub", text}), Value(0));
  EXPECT_EQ(text, Value("kept"));
}

TEST_F(LayerPlainWrappers, TheEmptyOperationDoesNothing) {
  Value variable = "as it was";
  // The result is nil, not the status 0 that a successful registry call gives.
  EXPECT_EQ(REGNOOP({ref(variable), kCurrentUser}), Value());
  EXPECT_EQ(REGNOOP({}), Value());
  EXPECT_EQ(variable, Value("as it was"));
}

}  // namespace
}  // namespace winapi_test
