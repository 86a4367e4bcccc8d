// A record of the registry functions the code under test calls, kept by
// wrapping them at link time (the test program links with --wrap for each),
// so that a test can tell how many opens were made, with which masks, and
// which handle was closed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace classes_test {

struct RegistryCall {
  std::string function;             // "RegOpenKeyExA", ...
  std::optional<std::string> name;  // the sub-key or value name; nullopt for a null pointer
  REGSAM mask = 0;                  // RegOpenKeyExA's access mask
  std::uintptr_t key = 0;           // the key handle passed in
  std::uintptr_t handle_out = 0;    // what RegOpenKeyExA / RegCreateKeyA handed back
};

// Every call since the last clear, in order.
const std::vector<RegistryCall>& registry_calls();
void clear_registry_calls();

// Just the function names, for comparing a whole sequence at once.
std::vector<std::string> called_functions();

// The masks of the RegOpenKeyExA calls, in order.
std::vector<REGSAM> open_masks();

}  // namespace classes_test
