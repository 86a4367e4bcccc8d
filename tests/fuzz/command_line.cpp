// The command line from outside: split into at most 128 arguments, reading
// nothing past the line's last byte. The line is handed over in a buffer
// that ends exactly where the input ends, so any read beyond is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "runtime/startup.h"

namespace {

bool separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Without quotes a line is plain words between separators.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (out.size() < runtime::kMaxArguments) {
    while (at < line.size() && separator(line[at])) ++at;
    if (at == line.size()) break;
    const std::size_t start = at;
    while (at < line.size() && !separator(line[at])) ++at;
    out.emplace_back(line.substr(start, at - start));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto buffer = std::make_unique<char[]>(size);
  if (size != 0) std::memcpy(buffer.get(), data, size);
  const std::string_view line(buffer.get(), size);

  const std::vector<std::string> arguments = runtime::split_command_line(line);
  FUZZ_CHECK(arguments.size() <= runtime::kMaxArguments, arguments.size() << " arguments");

  std::size_t bytes = 0;
  for (const std::string& argument : arguments) {
    FUZZ_CHECK(argument.find('"') == std::string::npos, "the quote stayed in " << fuzz::shown(argument));
    bytes += argument.size();
  }
  // Every argument's bytes come from the line, each byte at most once.
  FUZZ_CHECK(bytes <= size, bytes << " bytes of arguments from a line of " << size);

  if (line.find('"') == std::string_view::npos) {
    FUZZ_CHECK(arguments == words(line), "a line without quotes split otherwise than at its separators");
  }
  return 0;
}
