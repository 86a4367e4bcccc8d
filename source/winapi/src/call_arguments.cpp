/*
 * Converts run-time values to Windows types and back. Handles cross as signed 32-bit numbers, so
 * read_key and handle_value have to stay each other's inverse.
 */
#include "call_arguments.h"

#include <cstring>

#include "runtime/number.h"

namespace winapi {

std::int32_t read_int32(const runtime::Argument& argument) {
  return runtime::int32_form(argument.value());
}

DWORD read_dword(const runtime::Argument& argument) {
  return static_cast<DWORD>(read_int32(argument));
}

HKEY read_key(const runtime::Argument& argument) {
  // Widening happens while the number is still signed: -2147483647 becomes 0xFFFFFFFF80000001
  // where pointers have 64 bits.
  return reinterpret_cast<HKEY>(static_cast<std::intptr_t>(read_int32(argument)));
}

LPCSTR read_name(const runtime::Argument& argument) {
  const runtime::Value& value = argument.value();
  return value.is_text() ? value.text().c_str() : nullptr;
}

runtime::Value handle_value(HKEY key) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(key));
}

runtime::Value opened_handle_value(LONG status, HKEY handle) {
  return handle_value(status == ERROR_SUCCESS ? handle : nullptr);
}

runtime::Value status_value(LONG status) {
  return static_cast<std::int32_t>(status);
}

std::string text_up_to_zero(const char* bytes, std::size_t limit) {
  const void* zero = std::memchr(bytes, 0, limit);
  // A zero in first place gives an empty text; with none found, all limit bytes are kept.
  return std::string(bytes, zero ? static_cast<const char*>(zero) : bytes + limit);
}

}  // namespace winapi
