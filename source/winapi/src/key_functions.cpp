// Open, create, delete and close: one Windows call each.
#include <windows.h>

#include "call_arguments.h"
#include "winapi/registry.h"

using namespace winapi;

// A failed open or create hands back the null handle: the caller keeps what
// it receives and calls through it later, so that must fail rather than
// reach the key of argument 1 or any other open key.
static runtime::Value opened_handle(LONG status, HKEY handle) {
  return handle_value(status == ERROR_SUCCESS ? handle : nullptr);
}

runtime::Value REGOPENKEYEX(const runtime::Arguments& arguments) {
  HKEY handle = nullptr;
  LONG status = RegOpenKeyExA(read_key(arguments.nth(1)), read_name(arguments.nth(2)), 0,
                              read_dword(arguments.nth(3)), &handle);
  arguments.nth(4).store(opened_handle(status, handle));
  return status_value(status);
}

runtime::Value REGCREATEKEY(const runtime::Arguments& arguments) {
  HKEY handle = nullptr;
  LONG status = RegCreateKeyA(read_key(arguments.nth(1)), read_name(arguments.nth(2)), &handle);
  arguments.nth(3).store(opened_handle(status, handle));
  return status_value(status);
}

runtime::Value REGDELETEKEY(const runtime::Arguments& arguments) {
  return status_value(RegDeleteKeyA(read_key(arguments.nth(1)), read_name(arguments.nth(2))));
}

runtime::Value REGCLOSEKEY(const runtime::Arguments& arguments) {
  return status_value(RegCloseKey(read_key(arguments.nth(1))));
}
