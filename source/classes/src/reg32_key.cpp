// TReg32's key lifecycle: making an instance, opening or creating its key,
// closing it and deleting a sub-key below it.
#include "classes/reg32.h"

#include "runtime/arguments.h"
#include "runtime/error.h"
#include "winapi/registry.h"

using runtime::ref;
using runtime::Value;

namespace {

// All six key rights: query, set, create sub-key, enumerate, notify, create
// link. Deliberately not KEY_ALL_ACCESS, which also asks for DELETE and the
// standard rights.
constexpr int kFullAccess = 0x3F;

// Query, enumerate and notify: enough to read values. Not KEY_READ, which
// also asks for READ_CONTROL.
constexpr int kReadAccess = 0x19;

}  // namespace

std::shared_ptr<TReg32> TReg32::new_instance() { return std::shared_ptr<TReg32>(new TReg32()); }

// Makes at most two attempts and never creates the key. lError is not
// tested: a caller's true stays true and the key is opened all the same.
std::shared_ptr<TReg32> TReg32::New(const Value& nRootKey, const Value& cPath, const Value& /*uIgnored*/) {
  Value nNewHandle = 0;
  const Value cSubKey = cPath.is_nil() ? Value("") : cPath;
  if (lError.is_nil()) lError = false;

  nError = REGOPENKEYEX({nRootKey, cSubKey, kFullAccess, ref(nNewHandle)});
  // Any failure, not only a refusal of rights, earns the read-only attempt.
  if (nError != 0) nError = REGOPENKEYEX({nRootKey, cSubKey, kReadAccess, ref(nNewHandle)});

  cRegKey = cSubKey;
  nHandle = nNewHandle;
  return shared_from_this();
}

// Creating hands out a handle of its own; it is released at once so that
// the object owns exactly the one handle its open gives. Neither the status
// of creating nor that of releasing is kept: nError is the open's alone.
std::shared_ptr<TReg32> TReg32::Create(const Value& nRootKey, const Value& cPath) {
  Value nNewHandle = 0;
  const Value cSubKey = cPath.is_nil() ? Value("") : cPath;
  if (lError.is_nil()) lError = false;
  if (runtime::condition(lError)) return shared_from_this();

  const Value nCreated = REGCREATEKEY({nRootKey, cSubKey, ref(nNewHandle)});
  if (nCreated == 0) REGCLOSEKEY({nNewHandle});
  nError = REGOPENKEYEX({nRootKey, cSubKey, kFullAccess, ref(nNewHandle)});

  cRegKey = cSubKey;
  nHandle = nNewHandle;
  return shared_from_this();
}

// A nil lError is tested as it is, and so raises the run-time's
// "conditional" error on an instance that was never opened.
Value TReg32::Close() {
  if (runtime::condition(lError)) return {};
  return REGCLOSEKEY({nHandle});
}

Value TReg32::Delete(const Value& cSubKey) { return REGDELETEKEY({nHandle, cSubKey}); }
