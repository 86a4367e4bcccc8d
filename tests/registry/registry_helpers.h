// Small helpers that keep the registry tests' tables short: every one makes
// exactly one registry call, or a few to set a scene.
#pragma once

#include <windows.h>

#include <string>

namespace registry_test {

inline const BYTE* bytes(const std::string& text) { return reinterpret_cast<const BYTE*>(text.data()); }

inline LONG set(HKEY key, const char* name, const std::string& data, DWORD type = REG_SZ) {
  return RegSetValueExA(key, name, 0, type, bytes(data), static_cast<DWORD>(data.size()));
}

struct Read {
  LONG status = -1;
  DWORD type = 0xFFFF;
  DWORD size = 0;
  std::string data;  // the bytes the call wrote, when it succeeded
};

// RegQueryValueExA into a buffer of `capacity` bytes.
inline Read get(HKEY key, const char* name, DWORD capacity = 4096) {
  Read read;
  std::string buffer(capacity, '\x7F');
  read.size = capacity;
  read.status = RegQueryValueExA(key, name, nullptr, &read.type, reinterpret_cast<BYTE*>(buffer.data()), &read.size);
  if (read.status == ERROR_SUCCESS) read.data = buffer.substr(0, read.size);
  return read;
}

// Creates (or opens) a key below HKEY_CURRENT_USER; nullptr on failure.
inline HKEY create(const char* path) {
  HKEY key = nullptr;
  return RegCreateKeyA(HKEY_CURRENT_USER, path, &key) == ERROR_SUCCESS ? key : nullptr;
}

inline LONG open(HKEY parent, const char* path, REGSAM access, HKEY* key) {
  return RegOpenKeyExA(parent, path, 0, access, key);
}

// RegOpenKeyExA's status alone, closing what it opened.
inline LONG open_status(HKEY parent, const char* path, REGSAM access) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyExA(parent, path, 0, access, &key);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  return status;
}

// The handle value a key's handle travels as through a signed 32-bit number.
inline HKEY through_32_bits(HKEY key) {
  auto number = static_cast<LONG>(reinterpret_cast<ULONG_PTR>(key));
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(number)));
}

}  // namespace registry_test
