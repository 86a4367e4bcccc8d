// How every function of the call layer reads its arguments and hands its
// results back: the few rules live here once.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/arguments.h"
#include "runtime/value.h"

namespace winapi {

// A number argument (handle, mask, type, count, position) as 32 bits: the
// fraction cut toward zero, then the low 32 bits, taken as signed. Nil, a
// non-number or a left-out argument reads 0.
std::int32_t read_int32(const runtime::Argument& argument);

// The same 32 bits, unsigned, as Windows takes masks, types and positions;
// a negative position thus becomes a very large index.
DWORD read_dword(const runtime::Argument& argument);

// A key handle: the 32 bits sign-extended to pointer width, so that
// 2147483649 and -2147483647 both reach Windows as HKEY_CURRENT_USER.
HKEY read_key(const runtime::Argument& argument);

// A name: the text's bytes, which Windows reads up to the first zero byte
// (a text always has a zero byte just past its end). A non-text or a
// left-out argument is no name at all. The pointer lives as long as the
// argument's value is left alone, so read it after any stores.
LPCSTR read_name(const runtime::Argument& argument);

// A handle handed back: its low 32 bits as a signed number, which
// read_key turns back into the same handle.
runtime::Value handle_value(HKEY key);

// The handle an open or create hands back: the new key's on success, else
// the null handle. The caller keeps what it receives and calls through it
// later, so after a failure that must fail rather than reach the key of
// argument 1 or any other open key.
runtime::Value opened_handle_value(LONG status, HKEY handle);

// The Windows status as the function's result.
runtime::Value status_value(LONG status);

// The bytes before the first zero byte, looking at no more than `limit`
// bytes, so that a buffer Windows left unterminated is never overrun.
std::string text_up_to_zero(const char* bytes, std::size_t limit);

}  // namespace winapi
