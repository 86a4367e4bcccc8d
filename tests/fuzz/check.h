// What a fuzz target does when a result breaks a rule: say which rule and
// with what, then abort, which libFuzzer reports as a crash with the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace fuzz {

[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "\nfuzz check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// FUZZ_CHECK(condition, stream expression): the message is built only on
// failure, so checks cost nothing on the paths that pass.
#define FUZZ_CHECK(condition, message)                  \
  do {                                                  \
    if (!(condition)) {                                 \
      std::ostringstream fuzz_check_out_;               \
      fuzz_check_out_ << #condition << ": " << message; \
      ::fuzz::fail(fuzz_check_out_.str());              \
    }                                                   \
  } while (false)

// Bytes made readable in a failure message: printable ASCII as it is, every
// other byte as \xHH.
inline std::string shown(const std::string& bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      out += static_cast<char>(byte);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    }
  }
  return out + "\"";
}

}  // namespace fuzz
