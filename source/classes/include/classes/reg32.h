// TReg32: one registry key opened below a root key, and the named values
// stored in it.
//
// A caller asks for a fresh instance and at once calls New (open) or Create
// (create, then open) on it; both hand back the instance itself:
//
//   auto oReg = TReg32::new_instance()->New(0x80000001, "SOFTWARE\\Tavrin\\Quelvar");
//   if (oReg->nError != 0) ...
//
// Every method that touches the registry makes its calls through the call
// layer (winapi/registry.h) and keeps the status of its latest open, read or
// write in nError; registry failures are never thrown. The only exceptions
// are the run-time's errors (runtime::Error): a nil lError tested by Set or
// Close, and Set of a nil value.
//
// Fields and arguments are run-time values; an argument left out is nil.
// Fields compare with plain numbers through the value's own ==, so
// `oReg->nError != 0` reads as it should (statuses arrive as integers).
#pragma once

#include <memory>

#include "runtime/value.h"

class TReg32 : public runtime::Object, public std::enable_shared_from_this<TReg32> {
 public:
  // A fresh instance, every field nil: each call makes another. Nothing is
  // opened until New or Create.
  static std::shared_ptr<TReg32> new_instance();

  // All public: callers read them and may assign them.
  runtime::Value cRegKey;  // the sub-key path given to New or Create
  runtime::Value nKey;     // declared and never filled
  runtime::Value nHandle;  // the open key's handle, as the call layer handed it back
  runtime::Value nError;   // status of the latest open, read or write; 0 is success
  runtime::Value lError;   // when true, Create, Get, Set and Close keep off the registry

  // Opens cPath below nRootKey with the access mask 0x3F, and once more with
  // 0x19 when that fails. The third argument is ignored.
  std::shared_ptr<TReg32> New(const runtime::Value& nRootKey = {}, const runtime::Value& cPath = {},
                              const runtime::Value& uIgnored = {});

  // Creates cPath below nRootKey (or finds it there), releases the handle
  // creating gave, and opens the key with 0x3F alone.
  std::shared_ptr<TReg32> Create(const runtime::Value& nRootKey = {}, const runtime::Value& cPath = {});

  // The value named cName, converted by the kind of uDefault: a number
  // default reads the first four data bytes as a signed 32-bit number; a date
  // default parses an "mm/dd/yy" text; a logical default is true for ".T.";
  // any other default gives the data as a text without its zero bytes. A
  // failed read gives the empty text, the empty date, false, or the default
  // in its 32-bit form.
  runtime::Value Get(const runtime::Value& cName = {}, const runtime::Value& uDefault = {});

  // The data bytes of the value named cName, unchanged, as a text; nil when
  // its size cannot be learnt.
  runtime::Value GetBinary(const runtime::Value& cName = {});

  // Stores uValue under cName: a number as its four bytes (REG_DWORD), a
  // text as its own bytes, a date as "mm/dd/yy", a logical as ".T." or ".F."
  // (REG_SZ), never with a terminating zero. nType, when given, replaces the
  // registry type and nothing else. Returns nil.
  runtime::Value Set(const runtime::Value& cName = {}, const runtime::Value& uValue = {},
                     const runtime::Value& nType = {});

  // Releases the key's handle and returns the status; nil when lError is
  // true. nError is left alone.
  runtime::Value Close();

  // Deletes cSubKey below the object's key and returns the status. nError is
  // left alone.
  runtime::Value Delete(const runtime::Value& cSubKey = {});

 private:
  TReg32() = default;
};
