// Name rules of the registry: how a sub-key path splits into levels, how
// long names may be, and how names compare.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace winreg {

// A level's name fits an enumeration buffer of 256 with its terminating zero.
inline constexpr std::size_t kMaxKeyNameBytes = 255;
inline constexpr std::size_t kMaxValueNameBytes = 16383;
// Far more than any setting needs, small enough to hold in memory at once.
inline constexpr std::size_t kMaxDataBytes = std::size_t{64} << 20;

// The form names are compared and ordered in: ASCII letters upper-cased,
// every other byte as it is.
std::string fold(std::string_view name);

// Splits a sub-key path at its backslashes into `levels`. NULL and "" give
// no levels (the key itself). As on Windows, a run of backslashes inside
// the path is one separator and trailing ones are ignored. Returns 0,
// ERROR_BAD_PATHNAME for a leading "\", or ERROR_INVALID_PARAMETER for a
// level longer than kMaxKeyNameBytes.
LONG split_path(const char* path, std::vector<std::string_view>& levels);

}  // namespace winreg
