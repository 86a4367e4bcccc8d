// The 32-bit form of a number and its four-byte layout, as registry data and
// key handles carry them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace runtime {

// The integer part (fraction dropped toward zero), reduced to its low 32 bits
// and taken as a two's-complement signed number. An integer part outside the
// signed 64-bit range (and NaN) gives 0. A value that is not a number gives 0.
std::int32_t int32_form(const Value& number);

// The four bytes of a 32-bit number, least significant first.
std::string int32_bytes(std::int32_t number);

// The first four bytes, least significant first, as a signed 32-bit number;
// missing high bytes count as zero and bytes after the fourth are ignored.
std::int32_t int32_from_bytes(std::string_view bytes);

}  // namespace runtime
