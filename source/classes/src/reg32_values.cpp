// TReg32's values: reading a value by the kind of a default, reading its raw
// bytes, and storing a value in the form its kind has in the registry.
//
// Stored forms (no terminating zero, no mark of the kind):
//   number   REG_DWORD  its 32-bit form, least significant byte first, 4 bytes
//   text     REG_SZ     its own bytes
//   date     REG_SZ     "mm/dd/yy", 8 bytes
//   logical  REG_SZ     ".T." or ".F.", 3 bytes
#include <cstdint>
#include <string>

#include "classes/reg32.h"
#include "kit/tstruct.h"
#include "runtime/arguments.h"
#include "runtime/error.h"
#include "runtime/functions.h"
#include "runtime/number.h"
#include "winapi/registry.h"

using runtime::ref;
using runtime::Value;

namespace {

constexpr int kRegSz = 1;
constexpr int kRegBinary = 3;
constexpr int kRegDword = 4;

// The structure that carries a number's 32-bit form: one long member at the
// start of its buffer.
kit::TStruct number_struct() {
  kit::TStruct oStruct;
  oStruct.AddMember("nValue", kit::kMemberLong);
  return oStruct;
}

// Blanks to read into: the size a probe stored, less nLess. The read
// replaces the text whatever its length, so the length limits nothing.
Value blanks_for(const Value& nCount, std::int64_t nLess) {
  return runtime::SPACE(std::int64_t{runtime::int32_form(nCount)} - nLess);
}

}  // namespace

Value TReg32::Get(const Value& cName, const Value& uDefault) {
  if (lError.is_nil()) lError = false;
  if (runtime::condition(lError)) return uDefault;

  const Value cType = runtime::VALTYPE(uDefault);

  if (cType == "N") {
    // One read into the default's four bytes: a failed read leaves them, so
    // the answer is then the default in its 32-bit form. The registry type
    // is not looked at; any data gives the number of its first four bytes.
    kit::TStruct oStruct = number_struct();
    oStruct.SetMember("nValue", uDefault);
    Value nType;
    Value cBuffer = oStruct.cBuffer();
    Value nCount = 4;
    nError = REGQUERYVALUEEX({nHandle, cName, ref(nType), ref(cBuffer), ref(nCount)});
    oStruct.SetBuffer(cBuffer.text());
    return oStruct.GetMember("nValue");
  }

  // Learn the size, then read; the read's status replaces the probe's, and
  // the read is made even when the probe failed.
  Value nType;
  Value nCount = 0;
  nError = REGQUERYVALUEEX({nHandle, cName, ref(nType), 0, ref(nCount)});
  Value cText = blanks_for(nCount, 1);
  nError = REGQUERYVALUEEX({nHandle, cName, ref(nType), ref(cText), ref(nCount)});
  if (nError != 0) cText = "";
  // Drops a terminating zero another program stored, and any zero inside.
  cText = runtime::STRTRAN(cText, std::string(1, '\0'), "");

  if (cType == "D") return runtime::CTOD(cText);
  if (cType == "L") return runtime::UPPER(cText) == ".T.";
  return cText;
}

// lError is neither tested nor set here. The type argument 3 is passed by
// value: it changes nothing in the read.
Value TReg32::GetBinary(const Value& cName) {
  Value nCount = 0;
  nError = REGQUERYVALUEEX({nHandle, cName, kRegBinary, 0, ref(nCount)});
  if (nError != 0) return {};

  // After a failed read (the value removed, or grown past what the call
  // layer reads, since the probe) the blanks are what comes back.
  Value cText = blanks_for(nCount, 0);
  nError = REGQUERYVALUEEX({nHandle, cName, kRegBinary, ref(cText), ref(nCount)});
  return cText;
}

// A nil lError is tested as it is (the run-time's "conditional" error), and
// the length of a nil value raises before any registry call is made.
Value TReg32::Set(const Value& cName, const Value& uValue, const Value& nType) {
  if (runtime::condition(lError)) return {};

  const Value cType = runtime::VALTYPE(uValue);

  if (cType == "N") {
    kit::TStruct oStruct = number_struct();
    oStruct.SetMember("nValue", uValue);
    Value cBuffer = oStruct.cBuffer();
    const Value nRegType = nType.is_nil() ? Value(kRegDword) : nType;
    nError = REGSETVALUEEX({nHandle, cName, nRegType, ref(cBuffer), 4});
    return {};
  }

  Value cText = uValue;
  if (cType == "D") cText = runtime::DTOC(uValue);
  if (cType == "L") cText = uValue.logical() ? ".T." : ".F.";
  const Value nLength = runtime::LEN(cText);
  const Value nRegType = nType.is_nil() ? Value(kRegSz) : nType;
  nError = REGSETVALUEEX({nHandle, cName, nRegType, ref(cText), nLength});
  return {};
}
