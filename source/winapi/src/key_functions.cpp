// Open, create, delete and close: one Windows call each.
#include <windows.h>

#include "call_arguments.h"
#include "winapi/registry.h"

using namespace winapi;

runtime::Value REGOPENKEYEX(const runtime::Arguments& arguments) {
  HKEY handle = nullptr;
  LONG status = RegOpenKeyExA(read_key(arguments.nth(1)), read_name(arguments.nth(2)), 0,
                              read_dword(arguments.nth(3)), &handle);
  // Stored after a failure too, so the caller's variable cannot go on holding an earlier handle.
  arguments.nth(4).store(opened_handle_value(status, handle));
  return status_value(status);
}

runtime::Value REGCREATEKEY(const runtime::Arguments& arguments) {
  HKEY handle = nullptr;
  LONG status = RegCreateKeyA(read_key(arguments.nth(1)), read_name(arguments.nth(2)), &handle);
  // A key that already existed is opened and also counts as success; either way the caller owns a
  // handle to close.
  arguments.nth(3).store(opened_handle_value(status, handle));
  return status_value(status);
}

runtime::Value REGDELETEKEY(const runtime::Arguments& arguments) {
  return status_value(RegDeleteKeyA(read_key(arguments.nth(1)), read_name(arguments.nth(2))));
}

runtime::Value REGCLOSEKEY(const runtime::Arguments& arguments) {
  // The caller's variable is left as it was, still holding the number of the closed key.
  return status_value(RegCloseKey(read_key(arguments.nth(1))));
}
