/*
 * Wraps six registry functions so that each call is forwarded with its arguments unchanged and its
 * status returned, and leaves an entry in one list for the whole program. The query functions work
 * from that list, which grows until clear_registry_calls empties it, so a test clears it just
 * before the calls it wants to judge. The status is not recorded, so failed calls appear like
 * successful ones.
 */
#include "registry_calls.h"

#include <algorithm>
#include <iterator>

namespace classes_test {
namespace {

std::vector<RegistryCall>& calls() {
  static std::vector<RegistryCall> recorded;
  return recorded;
}

// Keeps a null name apart from an empty one: null gives nullopt, "" gives an empty text. A
// std::string cannot be built from null.
std::optional<std::string> name_of(LPCSTR name) {
  if (name == nullptr) return std::nullopt;
  return std::string(name);
}

std::uintptr_t bits(HKEY key) { return reinterpret_cast<std::uintptr_t>(key); }

void record(const char* function, LPCSTR name, HKEY key, REGSAM mask = 0, const PHKEY handle_out = nullptr) {
  calls().push_back({function, name_of(name), mask, bits(key), handle_out != nullptr ? bits(*handle_out) : 0});
}

}  // namespace

// A reference to the live list: calls made later, the fixture's included, show up in it.
const std::vector<RegistryCall>& registry_calls() { return calls(); }
void clear_registry_calls() { calls().clear(); }

std::vector<std::string> called_functions() {
  std::vector<std::string> names;
  std::ranges::transform(calls(), std::back_inserter(names), &RegistryCall::function);
  return names;
}

std::vector<REGSAM> open_masks() {
  std::vector<REGSAM> masks;
  for (const RegistryCall& call : calls())
    if (call.function == "RegOpenKeyExA") masks.push_back(call.mask);
  return masks;
}

}  // namespace classes_test

// The linker sends the program's calls of each registry function here, and
// __real_ to the function itself.
extern "C" {

// C linkage leaves the parameters out of the symbol, so a wrong signature here would still link.
LONG __real_RegOpenKeyExA(HKEY, LPCSTR, DWORD, REGSAM, PHKEY);
LONG __real_RegCreateKeyA(HKEY, LPCSTR, PHKEY);
LONG __real_RegCloseKey(HKEY);
LONG __real_RegDeleteKeyA(HKEY, LPCSTR);
LONG __real_RegQueryValueExA(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
LONG __real_RegSetValueExA(HKEY, LPCSTR, DWORD, DWORD, const BYTE*, DWORD);

LONG __wrap_RegOpenKeyExA(HKEY key, LPCSTR name, DWORD options, REGSAM mask, PHKEY result) {
  // The real call comes first, since record reads the handle out of *result.
  const LONG status = __real_RegOpenKeyExA(key, name, options, mask, result);
  classes_test::record("RegOpenKeyExA", name, key, mask, result);
  return status;
}

LONG __wrap_RegCreateKeyA(HKEY key, LPCSTR name, PHKEY result) {
  const LONG status = __real_RegCreateKeyA(key, name, result);
  classes_test::record("RegCreateKeyA", name, key, 0, result);
  return status;
}

LONG __wrap_RegCloseKey(HKEY key) {
  classes_test::record("RegCloseKey", nullptr, key);
  return __real_RegCloseKey(key);
}

LONG __wrap_RegDeleteKeyA(HKEY key, LPCSTR name) {
  classes_test::record("RegDeleteKeyA", name, key);
  return __real_RegDeleteKeyA(key, name);
}

LONG __wrap_RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
  classes_test::record("RegQueryValueExA", name, key);
  return __real_RegQueryValueExA(key, name, reserved, type, data, size);
}

LONG __wrap_RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
  classes_test::record("RegSetValueExA", name, key);
  return __real_RegSetValueExA(key, name, reserved, type, data, size);
}

}  // extern "C"
