// Storing values of each kind, reading them back by the kind of a default,
// reading raw bytes, and the run-time errors of storing.
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reg32_fixture.h"
#include "runtime/error.h"
#include "support/runtime_error_matcher.h"
#include "winreg_test.h"

namespace classes_test {
namespace {

using runtime::Date;
using runtime::Value;
using test_support::run_time_error;
using testing::_;
using testing::Throws;

using namespace std::string_literals;

// Gives each test an object already open on an existing key, with an empty call record. This SetUp
// replaces the base one, so it clears the record itself.
class Reg32Values : public Reg32Test {
 protected:
  void SetUp() override {
    // The key must exist before New, which opens but does not create.
    make_key(kKeyPath);
    oReg_ = TReg32::new_instance()->New(kCurrentUser, kKeyPath);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an object
    // without a key.
    ASSERT_EQ(oReg_->nError, 0);
    clear_registry_calls();
  }

  std::shared_ptr<TReg32> oReg_;
};

// Set writes the stored form; Get with a default of the value's own kind
// reads it back; GetBinary gives the stored bytes, or nil past 1024 bytes.
TEST_F(Reg32Values, StoredFormAndReadBack) {
  // The two lengths lie on either side of the 1024-byte limit: the first is read back whole, the
  // second gives Get the empty text with ERROR_MORE_DATA.
  const std::string k1024(1024, 'x');
  const std::string k1025(1025, 'y');
  struct Case {
    Value cName;
    Value uValue;
    // Nil lets the kind of uValue choose: numbers become REG_DWORD, texts, dates and logicals
    // REG_SZ. A given type changes the label but not the bytes, so 1 stored as REG_SZ is still 01
    // 00 00 00.
    Value nType;
    DWORD stored_type;
    std::string stored_bytes;
    Value uDefault;
    // Differs from uValue where the stored form loses something. 2147483648 is stored as 00 00 00
    // 80 and read as signed, giving -2147483648; 2010 is stored as "10" and read as 1910.
    Value read_back;
    LONG read_status;
  };
  // Literals with zero bytes need the s suffix, since a plain literal would end at its first zero
  // when turned into a std::string. The empty text is read with the default "default" to show that
  // a present but empty value is not replaced by it.
  const Case cases[] = {
      {"text", "00.00", {}, REG_SZ, "00.00", {}, "00.00", 0},
      {"empty text", "", {}, REG_SZ, "", "default", "", 0},
      {"zero inside", "a\0b"s, {}, REG_SZ, "a\0b"s, {}, "ab", 0},
      {"1024 bytes", k1024, {}, REG_SZ, k1024, {}, k1024, 0},
      {"1025 bytes", k1025, {}, REG_SZ, k1025, {}, "", ERROR_MORE_DATA},
      {"", "The default value", {}, REG_SZ, "The default value", {}, "The default value", 0},
      {Value(), "nil name is the default value too", {}, REG_SZ, "nil name is the default value too", {},
       "nil name is the default value too", 0},
      {"minus one", -1, {}, REG_DWORD, "\xFF\xFF\xFF\xFF", 0, -1, 0},
      {"largest", 2147483647, {}, REG_DWORD, "\xFF\xFF\xFF\x7F", 0, 2147483647, 0},
      {"2^31", 2147483648LL, {}, REG_DWORD, "\0\0\0\x80"s, 0, -2147483648LL, 0},
      {"2^32-1", 4294967295LL, {}, REG_DWORD, "\xFF\xFF\xFF\xFF", 0, -1, 0},
      {"2^32", 4294967296LL, {}, REG_DWORD, "\0\0\0\0"s, 0, 0, 0},
      {"2.9", 2.9, {}, REG_DWORD, "\x02\0\0\0"s, 0, 2, 0},
      {"-2.9", -2.9, {}, REG_DWORD, "\xFE\xFF\xFF\xFF", 0, -2, 0},
      {"1999", date(1999, 12, 31), {}, REG_SZ, "12/31/99", Date(), date(1999, 12, 31), 0},
      {"2010 reads as 1910", date(2010, 3, 26), {}, REG_SZ, "03/26/10", Date(), date(1910, 3, 26), 0},
      {"29 Feb 2000, 1900 no leap year", date(2000, 2, 29), {}, REG_SZ, "02/29/00", Date(), Date(), 0},
      {"empty date", Date(), {}, REG_SZ, "  /  /  ", Date(), Date(), 0},
      {"true", true, {}, REG_SZ, ".T.", false, true, 0},
      {"false", false, {}, REG_SZ, ".F.", true, false, 0},
      {"text as binary", "abc", REG_BINARY, REG_BINARY, "abc", {}, "abc", 0},
      {"number as text", 1, REG_SZ, REG_SZ, "\x01\0\0\0"s, "", "\x01", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cName);
    // A nil name and an empty one both mean the default value, so the direct read uses "" for
    // either.
    const std::string name = c.cName.is_text() ? c.cName.text() : "";
    clear_registry_calls();

    // Set returns nil on success too; the outcome is found in nError alone.
    EXPECT_EQ(oReg_->Set(c.cName, c.uValue, c.nType), Value());
    EXPECT_EQ(called_functions(), std::vector<std::string>{"RegSetValueExA"});
    EXPECT_EQ(oReg_->nError, 0);
    // Read around the object, so that a mistake shared by Set and Get cannot cancel itself out.
    const test_support::Read stored = read_value(kKeyPath, name);
    EXPECT_EQ(stored.status, ERROR_SUCCESS);
    EXPECT_EQ(stored.type, c.stored_type);
    EXPECT_EQ(stored.data, c.stored_bytes);

    EXPECT_EQ(oReg_->Get(c.cName, c.uDefault), c.read_back);
    EXPECT_EQ(oReg_->nError, c.read_status);

    // GetBinary keeps the zero bytes that Get drops: "a\0b" comes back as three bytes here and as
    // "ab" from Get.
    const Value binary = c.stored_bytes.size() > 1024 ? Value() : Value(c.stored_bytes);
    EXPECT_EQ(oReg_->GetBinary(c.cName), binary);
    EXPECT_EQ(oReg_->nError, c.read_status);
  }
}

// Data another program stored: the default's kind alone decides the reading.
TEST_F(Reg32Values, ForeignDataReadByTheDefaultsKind) {
  struct Case {
    const char* what;
    DWORD type;
    std::string bytes;
    Value uDefault;
    Value expected;
  };
  // As a number, up to four bytes are taken lowest first and absent ones count as zero: "12" is
  // 0x31 0x32, so 49 + 50 * 256 = 12849. An empty value gives 0 rather than the default 7, because
  // the value exists. For logicals the zero bytes go first, so ".T.\0" is true, while a trailing
  // blank makes it false.
  const Case cases[] = {
      {"terminating zero dropped", REG_SZ, "abc\0"s, {}, "abc"},
      {"binary zero dropped", REG_BINARY, "A\0B"s, "text", "AB"},
      {"dword 5 as text", REG_DWORD, "\x05\0\0\0"s, "", "\x05"},
      {"dword 0 as text", REG_DWORD, "\0\0\0\0"s, "", ""},
      {"dword DCBA as text", REG_DWORD, "DCBA", "", "DCBA"},
      {"text 12 as number", REG_SZ, "12", 0, 12849},
      {"text 5 as number", REG_SZ, "5", 0, 53},
      {"empty text as number", REG_SZ, "", 7, 0},
      {"three bytes never negative", REG_BINARY, "\xFF\xFF\xFF", 0, 16777215},
      {"bytes after the fourth ignored", REG_SZ, "\x01\0\0\0zz"s, 0, 1},
      {"2/3/2010", REG_SZ, "2/3/2010", Date(), date(2010, 2, 3)},
      {"02-03-99", REG_SZ, "02-03-99", Date(), date(1999, 2, 3)},
      {"month 13", REG_SZ, "13/01/99", Date(), Date()},
      {"no digits", REG_SZ, "abc", Date(), Date()},
      {"empty date text", REG_SZ, "", Date(), Date()},
      {".t.", REG_SZ, ".t.", false, true},
      {"T", REG_SZ, "T", false, false},
      {"1", REG_SZ, "1", false, false},
      {".T. and a blank", REG_SZ, ".T. ", false, false},
      {".T. and a zero", REG_SZ, ".T.\0"s, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_value(kKeyPath, "foreign", c.type, c.bytes);
    EXPECT_EQ(oReg_->Get("foreign", c.uDefault), c.expected);
    // The status tells of the read, not of the conversion: a text that names no date still leaves
    // 0.
    EXPECT_EQ(oReg_->nError, 0);
    EXPECT_EQ(oReg_->GetBinary("foreign"), c.bytes);
  }
}

// A missing value: the empty value of the default's kind, or the default's
// 32-bit form. A number default makes the single read; every other default
// the probe and the read, even though the probe failed.
TEST_F(Reg32Values, MissingValue) {
  struct Case {
    Value uDefault;
    Value expected;
    std::size_t queries;
  };
  // A text, date or logical default sets just the kind, so true gives false. A number default
  // comes back cut to 32 bits: 2.9 gives 2, and -2147483649 wraps to 2147483647.
  const Case cases[] = {
      {{}, "", 2}, {"text", "", 2}, {date(2010, 3, 26), Date(), 2}, {true, false, 2}, {7, 7, 1}, {2.9, 2, 1},
      {-2147483649LL, 2147483647, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uDefault);
    clear_registry_calls();
    EXPECT_EQ(oReg_->Get("missing", c.uDefault), c.expected);
    EXPECT_EQ(oReg_->nError, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry_calls().size(), c.queries);
  }

  clear_registry_calls();
  EXPECT_EQ(oReg_->GetBinary("missing"), Value());
  EXPECT_EQ(oReg_->nError, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(registry_calls().size(), 1u) << "no read after a failed probe";
}

TEST_F(Reg32Values, GetTurnsANilLErrorIntoFalse) {
  write_value(kKeyPath, "value", REG_SZ, "stored");
  // Set and Close raise error 1066 in this same state.
  oReg_->lError = Value();
  EXPECT_EQ(oReg_->Get("value"), "stored");
  EXPECT_EQ(oReg_->lError, false);
}

// The size probe and the read are two calls, and the read alone decides:
// a failed probe does not stop the read, and a read that fails after a good
// probe gives Get the empty text and GetBinary the probe's count of blanks.
TEST_F(Reg32Values, ReadDecidesAfterTheProbe) {
  write_value(kKeyPath, "value", REG_SZ, "stored");
  struct Case {
    const char* what;
    // Call 1 is the size probe and call 2 the read. Get is called without a default below, because
    // a number default would make one call and never reach the second.
    unsigned nth;
    LONG status;
    bool binary;
    // The six blanks match the six bytes of "stored" that the probe reported.
    Value expected;
  };
  const Case cases[] = {
      {"Get: failed probe, good read", 1, ERROR_REGISTRY_IO_FAILED, false, "stored"},
      {"Get: good probe, failed read", 2, ERROR_REGISTRY_IO_FAILED, false, ""},
      {"GetBinary: good probe, failed read", 2, ERROR_MORE_DATA, true, "      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    winreg_test_fail_call("RegQueryValueExA", c.nth, c.status);
    EXPECT_EQ(c.binary ? oReg_->GetBinary("value") : oReg_->Get("value"), c.expected);
    // A good read overwrites the probe's failure with 0, so a status injected into call 1 leaves
    // no trace.
    EXPECT_EQ(oReg_->nError, c.nth == 2 ? c.status : 0);
  }
}

// A run-time error stops the method before any registry call: nothing is
// written and nError keeps its value.
TEST_F(Reg32Values, RunTimeErrorsLeaveTheRegistryAlone) {
  struct Case {
    const char* what;
    std::function<void(TReg32&)> call;
    int code;
    // The operation the error names; _ accepts any, for the case where it is not pinned down.
    testing::Matcher<const std::string&> operation;
  };
  const Case cases[] = {
      {"Set of nil", [](TReg32& o) { o.Set("name", Value()); }, 1111, _},
      {"Set with lError nil", [](TReg32& o) { o.lError = Value(); o.Set("name", "text"); }, 1066, "conditional"},
      {"Close with lError nil", [](TReg32& o) { o.lError = Value(); o.Close(); }, 1066, "conditional"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object per case, since two of the calls set lError to nil and would spoil a shared
    // one.
    const auto oReg = TReg32::new_instance()->New(kCurrentUser, kKeyPath);
    // Set after New, which stores its own status and would overwrite the marker.
    oReg->nError = 99;
    clear_registry_calls();
    EXPECT_THAT([&] { c.call(*oReg); },
                Throws<runtime::Error>(run_time_error("BASE", c.code, "Argument error", c.operation)));
    EXPECT_TRUE(registry_calls().empty());
    EXPECT_EQ(oReg->nError, 99);
    EXPECT_EQ(read_value(kKeyPath, "name").status, ERROR_FILE_NOT_FOUND);
  }
}

// A fresh instance has a nil lError, so Close raises the same 1066 as when nil is assigned, before
// it gets to use the nil handle.
TEST_F(Reg32Values, CloseOnAnInstanceNeverOpenedRaises) {
  EXPECT_THAT([] { TReg32::new_instance()->Close(); },
              Throws<runtime::Error>(run_time_error(_, 1066, _, "conditional")));
  EXPECT_TRUE(registry_calls().empty());
}

}  // namespace
}  // namespace classes_test
