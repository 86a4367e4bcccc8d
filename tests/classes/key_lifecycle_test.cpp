// Opening, creating, closing a key and deleting a sub-key, and what lError
// does to each method.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "reg32_fixture.h"
#include "runtime/error.h"
#include "winreg_test.h"

namespace classes_test {
namespace {

using runtime::Value;

using Reg32Key = Reg32Test;

// A failure the stand-in injects into the nth next call of a function.
struct InjectedFailure {
  const char* function;
  // Counted from 1, starting at the moment of injection: {"RegOpenKeyExA", 2, ...} lets the next
  // open through and fails the one after it.
  unsigned nth;
  LONG status;
};

// Arms the whole list before the method under test runs. No registry call falls between two
// entries, so entries 1 and 2 for the same function hit its first and second call.
void inject(const std::vector<InjectedFailure>& failures) {
  for (const InjectedFailure& failure : failures)
    winreg_test_fail_call(failure.function, failure.nth, failure.status);
}

TEST_F(Reg32Key, FreshInstanceHasEveryFieldNil) {
  const auto oReg = TReg32::new_instance();
  for (const Value* field : {&oReg->cRegKey, &oReg->nKey, &oReg->nHandle, &oReg->nError, &oReg->lError})
    EXPECT_TRUE(field->is_nil()) << *field;
  // The first object is still held by oReg, so a second one cannot reuse its address and the
  // inequality proves a separate instance.
  EXPECT_NE(TReg32::new_instance(), oReg);
  EXPECT_TRUE(registry_calls().empty());
}

TEST_F(Reg32Key, NewOpensFullThenReadOnlyAndKeepsTheLastStatus) {
  struct Case {
    const char* what;
    bool present;
    std::vector<InjectedFailure> failures;
    // The expected opens in order: one mask when the full open succeeds, two when New falls back
    // to the read-only mask.
    std::vector<REGSAM> masks;
    LONG nError;
  };
  const Case cases[] = {
      {"writable key", true, {}, {0x3F}, 0},
      {"read-only key", true, {{"RegOpenKeyExA", 1, ERROR_ACCESS_DENIED}}, {0x3F, 0x19}, 0},
      {"any first failure retries", true, {{"RegOpenKeyExA", 1, ERROR_REGISTRY_IO_FAILED}}, {0x3F, 0x19}, 0},
      {"second status is kept", true,
       {{"RegOpenKeyExA", 1, ERROR_ACCESS_DENIED}, {"RegOpenKeyExA", 2, ERROR_REGISTRY_IO_FAILED}},
       {0x3F, 0x19}, ERROR_REGISTRY_IO_FAILED},
      {"missing key", false, {}, {0x3F, 0x19}, ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own store; otherwise the missing-key case would find the key that the
    // cases before it laid out.
    test_support::TempRegistry store;
    if (c.present) make_key(kKeyPath);
    inject(c.failures);
    // Cleared after the layout, so that the record compared below holds nothing but New's own
    // calls.
    clear_registry_calls();

    const auto oReg = TReg32::new_instance();
    EXPECT_EQ(oReg->New(kCurrentUser, kKeyPath), oReg);

    EXPECT_EQ(open_masks(), c.masks);
    EXPECT_EQ(called_functions().size(), c.masks.size()) << "New makes no call but its opens";
    EXPECT_EQ(oReg->nError, c.nError);
    EXPECT_EQ(oReg->cRegKey, kKeyPath);
    EXPECT_EQ(oReg->lError, false);
    EXPECT_TRUE(oReg->nKey.is_nil());
    EXPECT_FALSE(key_exists(kKeyPath) && !c.present) << "New never creates";
    if (c.nError == 0) {
      EXPECT_NE(oReg->nHandle, 0);
    }
  }
}

TEST_F(Reg32Key, ReadOnlyOpenReadsButCannotWrite) {
  make_key(kKeyPath);
  write_value(kKeyPath, "cmquel01", REG_SZ, "00");
  // Armed after the layout and right before New: the open with 0x3F is refused, the retry with
  // 0x19 succeeds, and nError ends at 0 although the handle cannot write.
  winreg_test_fail_call("RegOpenKeyExA", 1, ERROR_ACCESS_DENIED);
  const auto oReg = TReg32::new_instance()->New(kCurrentUser, kKeyPath);
  ASSERT_EQ(oReg->nError, 0);

  EXPECT_EQ(oReg->Get("cmquel01"), "00");
  oReg->Set("cmquel01", "99");
  // The injected refusal was already spent on the open, so this status comes from writing through
  // the read-only handle.
  EXPECT_EQ(oReg->nError, ERROR_ACCESS_DENIED);
  EXPECT_EQ(read_value(kKeyPath, "cmquel01").data, "00");
}

// An object whose opens failed holds no key: its writes fail and land
// nowhere, in particular not in the root key it was given.
TEST_F(Reg32Key, FailedOpenWritesNowhere) {
  const auto oReg = TReg32::new_instance()->New(kCurrentUser, kKeyPath);
  ASSERT_EQ(oReg->nError, ERROR_FILE_NOT_FOUND);
  // An empty name addresses a key's default value. A Set that fell back to the root key would
  // leave the text there, which is where read_value("", "") looks.
  oReg->Set("", "The default value");
  EXPECT_NE(oReg->nError, 0);
  EXPECT_EQ(read_value("", "").status, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(key_exists(kKeyPath));
}

TEST_F(Reg32Key, NewReadsItsPathAndLeavesLErrorToTheCaller) {
  make_key(kKeyPath);
  struct Case {
    const char* what;
    std::function<void(TReg32&)> call;
    Value lErrorBefore;
    Value cRegKey;
    Value lErrorAfter;
  };
  // A nil lError becomes false, while a true or false set by the caller survives. A path that is
  // nil or left out is stored as the empty text, and the open still succeeds because an empty
  // sub-key name opens the root key itself.
  const Case cases[] = {
      {"path left out", [](TReg32& o) { o.New(kCurrentUser); }, {}, "", false},
      {"path nil", [](TReg32& o) { o.New(kCurrentUser, Value()); }, {}, "", false},
      {"third argument ignored", [](TReg32& o) { o.New(kCurrentUser, kKeyPath, "anything"); }, {}, kKeyPath, false},
      {"lError true stays", [](TReg32& o) { o.New(kCurrentUser, kKeyPath); }, true, kKeyPath, true},
      {"lError false stays", [](TReg32& o) { o.New(kCurrentUser, kKeyPath); }, false, kKeyPath, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto oReg = TReg32::new_instance();
    oReg->lError = c.lErrorBefore;
    clear_registry_calls();
    c.call(*oReg);

    EXPECT_EQ(oReg->nError, 0);
    EXPECT_EQ(oReg->cRegKey, c.cRegKey);
    EXPECT_EQ(oReg->lError, c.lErrorAfter);
    // Fatal on a mismatch, because the next check indexes the first recorded call.
    ASSERT_EQ(registry_calls().size(), 1u);
    // The empty path goes on as an empty name, not as a null pointer.
    EXPECT_EQ(registry_calls()[0].name, c.cRegKey.text());
  }
}

TEST_F(Reg32Key, CreateReleasesCreatingsHandleAndOpensOnce) {
  struct Case {
    const char* what;
    bool present;
    std::vector<InjectedFailure> failures;
    std::vector<std::string> functions;
    LONG nError;
  };
  const std::vector<std::string> kAllThree = {"RegCreateKeyA", "RegCloseKey", "RegOpenKeyExA"};
  // When creating fails there is no handle to close, yet Create goes on to the open, whose status
  // is the one kept: ERROR_ACCESS_DENIED from RegCreateKeyA ends as ERROR_FILE_NOT_FOUND in
  // nError.
  const Case cases[] = {
      {"missing key", false, {}, kAllThree, 0},
      {"present key", true, {}, kAllThree, 0},
      {"creating fails", false, {{"RegCreateKeyA", 1, ERROR_ACCESS_DENIED}}, {"RegCreateKeyA", "RegOpenKeyExA"},
       ERROR_FILE_NOT_FOUND},
      {"open fails: no second attempt", true, {{"RegOpenKeyExA", 1, ERROR_ACCESS_DENIED}}, kAllThree,
       ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempRegistry store;
    if (c.present) {
      make_key(kKeyPath);
      // A marker value: it must survive, showing that Create on a present key opens it without
      // emptying it.
      write_value(kKeyPath, "kept", REG_SZ, "untouched");
    }
    inject(c.failures);
    clear_registry_calls();

    const auto oReg = TReg32::new_instance();
    EXPECT_EQ(oReg->Create(kCurrentUser, kKeyPath), oReg);

    EXPECT_EQ(called_functions(), c.functions);
    // One full open whatever its outcome; unlike New, Create does not fall back to 0x19.
    EXPECT_EQ(open_masks(), std::vector<REGSAM>{0x3F});
    // Call 0 is the creation and call 1 the close in the full sequence alone; when creating fails,
    // call 1 is the open and the comparison would be meaningless.
    if (c.functions == kAllThree) {
      EXPECT_EQ(registry_calls()[1].key, registry_calls()[0].handle_out);
    }
    EXPECT_EQ(oReg->nError, c.nError);
    EXPECT_EQ(oReg->cRegKey, kKeyPath);
    EXPECT_EQ(oReg->lError, false);
    if (c.present) {
      EXPECT_EQ(read_value(kKeyPath, "kept").data, "untouched");
    }
    if (c.nError == 0) {
      EXPECT_NE(oReg->nHandle, 0);
      // The handle from the creation is closed by now, so a Set that succeeds shows that the
      // object holds the one from the open.
      oReg->Set("written", "through the handle");
      EXPECT_EQ(oReg->nError, 0);
    }
  }
}

TEST_F(Reg32Key, CloseAndDeleteReportByResultAndLeaveNError) {
  make_key(std::string(kKeyPath) + "\\Child");
  const auto oReg = TReg32::new_instance()->New(kCurrentUser, kKeyPath);
  // Plants a nonzero status, so that a Delete or Close that stored its own 0 in nError would be
  // noticed.
  oReg->Get("missing");
  ASSERT_EQ(oReg->nError, ERROR_FILE_NOT_FOUND);
  const Value nHandle = oReg->nHandle;

  EXPECT_EQ(oReg->Delete("NoSuchChild"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(oReg->Delete(), ERROR_INVALID_PARAMETER) << "no name is not the object's own key";
  EXPECT_TRUE(key_exists(kKeyPath));
  EXPECT_EQ(oReg->Delete("Child"), 0);
  EXPECT_FALSE(key_exists(std::string(kKeyPath) + "\\Child"));
  EXPECT_EQ(oReg->nError, ERROR_FILE_NOT_FOUND);
  // This Get sets nError to ERROR_FILE_NOT_FOUND afresh, which gives the check after Close a
  // nonzero status to compare with again.
  EXPECT_EQ(oReg->Get("missing", 7), 7) << "the object's key stays open after Delete";

  EXPECT_EQ(oReg->Close(), 0);
  EXPECT_EQ(oReg->nError, ERROR_FILE_NOT_FOUND);
  // Close does not reset the field, so a nonzero nHandle is no sign that the key is still open.
  EXPECT_EQ(oReg->nHandle, nHandle);
  EXPECT_EQ(called_functions().back(), "RegCloseKey");
}

// With lError true, Create, Get, Set and Close keep off the registry; New,
// GetBinary and Delete work as usual. nError is untouched by those that stop.
TEST_F(Reg32Key, LErrorTrueStopsSomeMethodsOnly) {
  make_key(std::string(kKeyPath) + "\\Child");
  write_value(kKeyPath, "name", REG_SZ, "stored");
  struct Case {
    const char* what;
    // New and Create return the object rather than a Value, so their lambdas return nil to fit the
    // table.
    std::function<Value(TReg32&)> call;
    bool calls_registry;
    Value result;
  };
  // A stopped Get hands back its default as given, here 5, or nil without one; that differs from a
  // missing value, where no default gives the empty text. Delete comes last and really removes
  // Child.
  const Case cases[] = {
      {"New", [](TReg32& o) { o.New(kCurrentUser, kKeyPath); return Value(); }, true, {}},
      {"Create", [](TReg32& o) { o.Create(kCurrentUser, "SOFTWARE\\Other"); return Value(); }, false, {}},
      {"Get with a default", [](TReg32& o) { return o.Get("name", 5); }, false, 5},
      {"Get without a default", [](TReg32& o) { return o.Get("name"); }, false, {}},
      {"GetBinary", [](TReg32& o) { return o.GetBinary("name"); }, true, "stored"},
      {"Set", [](TReg32& o) { return o.Set("name", "changed"); }, false, {}},
      {"Close", [](TReg32& o) { return o.Close(); }, false, {}},
      {"Delete", [](TReg32& o) { return o.Delete("Child"); }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened while lError is still nil, which New turns into false; setting it to true afterwards
    // leaves each case an object with a working handle.
    const auto oReg = TReg32::new_instance()->New(kCurrentUser, kKeyPath);
    oReg->lError = true;
    const Value nHandle = oReg->nHandle;
    // A marker no case expects as a status: a stopped method that still stored one would overwrite
    // it.
    oReg->nError = 99;
    clear_registry_calls();

    EXPECT_EQ(c.call(*oReg), c.result);

    EXPECT_EQ(!registry_calls().empty(), c.calls_registry);
    // The fields are compared for the stopped methods alone, since New and GetBinary store a
    // status of their own.
    if (!c.calls_registry) {
      EXPECT_EQ(oReg->nError, 99);
      EXPECT_EQ(oReg->cRegKey, kKeyPath);
      EXPECT_EQ(oReg->nHandle, nHandle);
    }
    EXPECT_EQ(oReg->lError, true);
  }
  // The combined effect of all cases: Set and Create changed nothing, while Delete took Child away
  // in spite of lError.
  EXPECT_EQ(read_value(kKeyPath, "name").data, "stored");
  EXPECT_FALSE(key_exists("SOFTWARE\\Other"));
  EXPECT_FALSE(key_exists(std::string(kKeyPath) + "\\Child"));
}

// GetBinary and Delete never look at lError: a nil one neither raises nor
// turns false, unlike Get, Set and Close.
TEST_F(Reg32Key, GetBinaryAndDeleteLeaveANilLErrorAlone) {
  const std::string child = std::string(kKeyPath) + "\\Child";
  make_key(child);
  write_value(kKeyPath, "name", REG_SZ, "stored");
  const auto oReg = TReg32::new_instance()->New(kCurrentUser, kKeyPath);
  // Has to follow New, which would turn a nil lError into false.
  oReg->lError = Value();

  EXPECT_EQ(oReg->GetBinary("name"), "stored");
  EXPECT_EQ(oReg->Delete("Child"), 0);
  EXPECT_FALSE(key_exists(child));
  EXPECT_TRUE(oReg->lError.is_nil());
}

TEST_F(Reg32Key, CreateWithLErrorTrueOnAFreshInstanceLeavesItNil) {
  const auto oReg = TReg32::new_instance();
  oReg->lError = true;
  // Even when stopped, Create returns the object, so a chained call gets a valid pointer; the nil
  // fields are then the sign that nothing was opened.
  EXPECT_EQ(oReg->Create(kCurrentUser, kKeyPath), oReg);
  EXPECT_TRUE(registry_calls().empty());
  EXPECT_TRUE(oReg->cRegKey.is_nil());
  EXPECT_TRUE(oReg->nHandle.is_nil());
  EXPECT_TRUE(oReg->nError.is_nil());
  EXPECT_FALSE(key_exists(kKeyPath));
}

}  // namespace
}  // namespace classes_test
