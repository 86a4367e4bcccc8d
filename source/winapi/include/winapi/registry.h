// The registry call layer: one function per Windows registry function.
//
// Every function takes the run-time's arguments by position, makes at most
// one Windows call and gives the Windows status as a signed 32-bit number
// (0 on success). Numbers (key handles, masks, types, counts, positions)
// are read as 32-bit integers: a fraction is cut toward zero, then the low
// 32 bits are kept; anything that is not a number reads as 0. Names are
// handed on as the text's bytes up to its first zero byte; a non-text is
// no name at all (a null pointer). Results are stored only into arguments
// passed by reference, and key handles come back as signed 32-bit numbers,
// so HKEY_CURRENT_USER comes back as -2147483647.
#pragma once

#include "runtime/arguments.h"
#include "runtime/value.h"

// RegOpenKeyExA. 1 key, 2 sub-key name, 3 access mask, 4 (by reference)
// receives the new handle, the null handle 0 when the open failed.
runtime::Value REGOPENKEYEX(const runtime::Arguments& arguments);

// RegCreateKeyA. 1 key, 2 sub-key name, 3 (by reference) receives the new
// handle, the null handle 0 when the create failed.
runtime::Value REGCREATEKEY(const runtime::Arguments& arguments);

// RegDeleteKeyA. 1 key, 2 name of the sub-key to delete.
runtime::Value REGDELETEKEY(const runtime::Arguments& arguments);

// RegCloseKey. 1 key.
runtime::Value REGCLOSEKEY(const runtime::Arguments& arguments);

// RegQueryValueExA into a 1024-byte buffer. 1 key, 2 value name; by
// reference: 3 receives the type, 4 the data bytes as a text (only on
// success), 5 the data size (the size needed after ERROR_MORE_DATA). The
// stores are made in the order 4, 3, 5.
runtime::Value REGQUERYVALUEEX(const runtime::Arguments& arguments);

// RegSetValueExA. 1 key, 2 value name, 3 type, 4 data, 5 count of bytes.
// The data is a text's own bytes, or for an integer the four bytes of its
// 32-bit form, least significant first. Other data gives nil without a
// Windows call. A count below 0 or beyond the data (a text's length plus
// its terminating zero, or 4) gives ERROR_INVALID_PARAMETER without a
// Windows call.
runtime::Value REGSETVALUEEX(const runtime::Arguments& arguments);

// RegOpenKeyA. 1 key, 2 sub-key path, 3 (by reference) receives the new
// handle, the null handle 0 when the open failed.
runtime::Value REGOPENKEY(const runtime::Arguments& arguments);

// RegQueryValueA into a 1024-byte buffer: the default value of the key or
// of its sub-key. 1 key, 2 sub-key name, 3 (by reference) receives the
// data bytes as a text, only on success.
runtime::Value REGQUERYVALUE(const runtime::Arguments& arguments);

// RegEnumKeyA. 1 key, 2 position from 0, 3 (by reference) receives the
// sub-key's name, whatever the status. ERROR_NO_MORE_ITEMS ends a walk.
runtime::Value REGENUMKEY(const runtime::Arguments& arguments);

// RegEnumValueA. 1 key, 2 position from 0; by reference, whatever the
// status: 3 receives the value's name, 4 its data when the value is a
// REG_SZ (a text, up to its first zero byte) or a REG_DWORD (a number);
// for other types 4 keeps what it held.
runtime::Value REGENUMVALUE(const runtime::Arguments& arguments);

// Does nothing and gives nil, whatever its arguments.
runtime::Value REGNOOP(const runtime::Arguments& arguments);
