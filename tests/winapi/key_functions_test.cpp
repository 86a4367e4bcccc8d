/*
 * Checks opening, creating, deleting and closing keys through the layer. The tests cover what is
 * accepted as a key number or sub-key name, when the new handle is stored, and whether the Windows
 * status comes back unchanged. Status 0 alone does not show that the right key was reached, so
 * several tests write a value named "probe" and read it back with direct Windows calls through the
 * handle they got. Handles left open are dropped when the fixture's registry is reset after the
 * test.
 */
#include "layer_test.h"

namespace winapi_test {
namespace {

using LayerKeyFunctions = LayerTest;

// A handle number with a fraction added away from zero: cut back toward
// zero, it is the same handle.
Value with_fraction(const Value& handle) {
  double number = static_cast<double>(handle.integer());
  // The sign decides the direction: -2147483647 becomes -2147483647.9, which is cut to the same
  // number. Adding 0.9 instead would give -2147483646.1 and so a different handle.
  return number + (number < 0 ? -0.9 : 0.9);
}

TEST_F(LayerKeyFunctions, RootKeyReadsTheSameInEveryNumberForm) {
  Value key = open_key("Software\\Sub");
  put(key, "probe", REG_SZ, "here");
  // Each form ends up as 0x80000001: 2147483649.7 is cut to 2147483649, -2147483647.9 to
  // -2147483647, which has the same low 32 bits, and 0x180000001 loses its top bit.
  const Value forms[] = {kCurrentUser, kCurrentUserSigned, 2147483649.7, -2147483647.9,
                         std::int64_t{0x180000001}};  // only the low 32 bits count
  for (const Value& root : forms) {
    SCOPED_TRACE(::testing::PrintToString(root));
    Value handle;
    ASSERT_EQ(REGOPENKEYEX({root, "Software\\Sub", kAllAccess, ref(handle)}), Value(0));
    ASSERT_TRUE(handle.is_integer());
    EXPECT_EQ(get(handle, "probe"), (Stored{REG_SZ, "here"}));
    EXPECT_EQ(REGCLOSEKEY({handle}), Value(0));
  }
}

TEST_F(LayerKeyFunctions, HandleWithAFractionIsCutTowardZero) {
  Value parent = open_key("Software\\Parent");
  Value child;
  ASSERT_EQ(REGCREATEKEY({with_fraction(parent), "Child", ref(child)}), Value(0));
  EXPECT_TRUE(key_exists("Software\\Parent\\Child"));
  // Status 0 shows that the cut number still named an open handle.
  EXPECT_EQ(REGCLOSEKEY({with_fraction(child)}), Value(0));
}

TEST_F(LayerKeyFunctions, KeyThatIsNotANumberReachesWindowsAsTheNullHandle) {
  open_key("Software\\Sub");
  // The text and the array both contain the right number, yet neither is converted: only a value
  // that is itself a number counts as a key.
  const Value keys[] = {Value(), "2147483649", true, Value::array({kCurrentUser})};
  for (const Value& key : keys) {
    SCOPED_TRACE(::testing::PrintToString(key));
    Value handle = "old";
    EXPECT_NE(REGOPENKEYEX({key, "Software\\Sub", kAllAccess, ref(handle)}), Value(0));
    // The failed open overwrites "old" with 0, so the caller cannot mistake an earlier content for
    // a handle.
    EXPECT_EQ(handle, Value(0));
    EXPECT_NE(REGCREATEKEY({key, "Software\\Sub", ref(handle)}), Value(0));
    EXPECT_NE(REGDELETEKEY({key, "Software\\Sub"}), Value(0));
    EXPECT_NE(REGCLOSEKEY({key}), Value(0));
  }
  Value handle;
  EXPECT_NE(REGOPENKEYEX({omitted(), "Software\\Sub", kAllAccess, ref(handle)}), Value(0));
  EXPECT_NE(REGCLOSEKEY({}), Value(0));
  // Still there, so none of the deletes above fell back to the current user's root.
  EXPECT_TRUE(key_exists("Software\\Sub"));
}

// Whatever the variable held before, it holds the handle after the call.
TEST_F(LayerKeyFunctions, HandleIsStoredOnlyIntoAVariablePassedByReference) {
  open_key("Software\\Sub");
  // One value of each kind, the integer included, to show that the type held before does not
  // decide whether the handle is stored.
  const Value previous[] = {Value(), "text", Value::array({1, 2}), 7};
  for (const Value& before : previous) {
    SCOPED_TRACE(::testing::PrintToString(before));
    Value opened = before;
    ASSERT_EQ(REGOPENKEYEX({kCurrentUser, "Software\\Sub", kAllAccess, ref(opened)}), Value(0));
    ASSERT_TRUE(opened.is_integer());
    EXPECT_EQ(REGCLOSEKEY({ref(opened)}), Value(0));  // read through the reference
    Value created = before;
    ASSERT_EQ(REGCREATEKEY({kCurrentUser, "Software\\Sub", ref(created)}), Value(0));
    ASSERT_TRUE(created.is_integer());
    EXPECT_EQ(REGCLOSEKEY({created}), Value(0));
  }

  // By value or left out: Windows is still called, nothing is stored.
  Value untouched = "old";
  EXPECT_EQ(REGOPENKEYEX({kCurrentUser, "Software\\Sub", kAllAccess, untouched}), Value(0));
  EXPECT_EQ(REGOPENKEYEX({kCurrentUser, "Software\\Sub", kAllAccess}), Value(0));
  EXPECT_EQ(REGCREATEKEY({kCurrentUser, "Software\\Made", untouched}), Value(0));
  EXPECT_EQ(REGCREATEKEY({kCurrentUser, "Software\\MadeToo"}), Value(0));
  EXPECT_EQ(untouched, Value("old"));
  // The keys exist although no handle came back, which proves that the create calls were carried
  // out.
  EXPECT_TRUE(key_exists("Software\\Made"));
  EXPECT_TRUE(key_exists("Software\\MadeToo"));
}

// The variable starts out holding the root key, as the key object's does; a
// failed call must not leave that (or any open key) behind in it.
TEST_F(LayerKeyFunctions, FailedOpenOrCreateStoresTheNullHandle) {
  struct Case {
    const char* what;
    const char* failing;  // the Windows function made to fail, or none
    Value (*call)(Value& handle);
    Value status;
  };
  // Status 2 is ERROR_FILE_NOT_FOUND and comes from the store itself; 5 is ERROR_ACCESS_DENIED and
  // is the status handed to winreg_test_fail_call. The lambdas capture nothing, as they must to
  // convert to the plain function pointer in Case.
  const Case cases[] = {
      {"open of a missing key", nullptr,
       [](Value& h) { return REGOPENKEYEX({kCurrentUser, "Software\\Missing", kAllAccess, ref(h)}); }, 2},
      {"open refused", "RegOpenKeyExA",
       [](Value& h) { return REGOPENKEYEX({kCurrentUser, "Software\\Sub", kAllAccess, ref(h)}); }, 5},
      {"create refused", "RegCreateKeyA",
       [](Value& h) { return REGCREATEKEY({kCurrentUser, "Software\\Sub", ref(h)}); }, 5},
      {"plain open of a missing key", nullptr,
       [](Value& h) { return REGOPENKEY({kCurrentUser, "Software\\Missing", ref(h)}); }, 2},
      {"plain open refused", "RegOpenKeyA",
       [](Value& h) { return REGOPENKEY({kCurrentUser, "Software\\Sub", ref(h)}); }, 5},
  };
  // The key has to exist, so that the refused cases fail through the forced status and not because
  // the key is missing.
  open_key("Software\\Sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Armed just before the call under test, after open_key has made its own direct calls to the
    // same functions.
    if (c.failing) winreg_test_fail_call(c.failing, 1, 5);
    Value handle = kCurrentUserSigned;
    EXPECT_EQ(c.call(handle), c.status);
    EXPECT_EQ(handle, Value(0));
  }
}

TEST_F(LayerKeyFunctions, OneVariableAsKeyAndAsTheNewHandle) {
  open_key("Software\\Sub");
  Value handle = kCurrentUser;
  // The key must be read before the result is stored: clearing the variable first would turn the
  // root key into the null handle.
  ASSERT_EQ(REGOPENKEYEX({ref(handle), "Software\\Sub", kAllAccess, ref(handle)}), Value(0));
  put(handle, "probe", REG_SZ, "x");
  // Read through a second handle to the same path, which shows that the first one named Sub and
  // not the root it replaced.
  EXPECT_TRUE(get(open_key("Software\\Sub"), "probe"));
}

TEST_F(LayerKeyFunctions, SubKeyNameIsCutAtItsFirstZeroByte) {
  Value handle;
  // The s suffix keeps the bytes after the zero in the string, so the cut is made by the layer and
  // not by the literal.
  ASSERT_EQ(REGCREATEKEY({kCurrentUser, "Software\\Cut\0Off"s, ref(handle)}), Value(0));
  EXPECT_TRUE(key_exists("Software\\Cut"));
  EXPECT_FALSE(key_exists("Software\\Cut\\Off"));
  Value opened;
  EXPECT_EQ(REGOPENKEYEX({kCurrentUser, "Software\\Cut\0Off"s, kAllAccess, ref(opened)}), Value(0));
  EXPECT_EQ(REGDELETEKEY({kCurrentUser, "Software\\Cut\0Off"s}), Value(0));
  EXPECT_FALSE(key_exists("Software\\Cut"));
}

// An empty name and no name at all both name the key itself.
TEST_F(LayerKeyFunctions, EmptyOrMissingSubKeyNameOpensTheKeyItself) {
  Value key = open_key("Software\\Sub");
  put(key, "probe", REG_SZ, "here");
  // The number 12 is not turned into the name "12"; a name that is not a text counts as none.
  const Value names[] = {"", Value(), 12};
  for (const Value& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    Value handle;
    ASSERT_EQ(REGOPENKEYEX({key, name, kAllAccess, ref(handle)}), Value(0));
    EXPECT_EQ(get(handle, "probe"), (Stored{REG_SZ, "here"}));
  }
}

TEST_F(LayerKeyFunctions, CreatingAnExistingKeyAndDeletingHandOnTheStatus) {
  Value first;
  Value second;
  ASSERT_EQ(REGCREATEKEY({kCurrentUser, "Software\\Twice", ref(first)}), Value(0));
  put(first, "kept", REG_SZ, "yes");
  ASSERT_EQ(REGCREATEKEY({kCurrentUser, "Software\\Twice", ref(second)}), Value(0));
  // The value written through the first handle is visible through the second, so creating again
  // opened the key and did not empty it.
  EXPECT_EQ(get(second, "kept"), (Stored{REG_SZ, "yes"}));

  // A key with a sub-key of its own is not deleted, and nothing is retried.
  open_key("Software\\Twice\\Inner");
  // Only the status being non-zero is checked; the next line shows that the inner key survived
  // too.
  EXPECT_NE(REGDELETEKEY({kCurrentUser, "Software\\Twice"}), Value(0));
  EXPECT_TRUE(key_exists("Software\\Twice\\Inner"));
  EXPECT_EQ(REGDELETEKEY({kCurrentUser, "Software\\Twice\\Inner"}), Value(0));
  // The second delete finds nothing and hands on 2, ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(REGDELETEKEY({kCurrentUser, "Software\\Twice\\Inner"}), Value(2));
}

TEST_F(LayerKeyFunctions, ClosingTwiceHandsOnEachStatus) {
  Value handle = open_key("Software\\Sub");
  EXPECT_EQ(REGCLOSEKEY({handle}), Value(0));
  // The number is no longer an open handle, and the failure is reported instead of being hidden as
  // a success.
  EXPECT_NE(REGCLOSEKEY({handle}), Value(0));
}

}  // namespace
}  // namespace winapi_test
