// The process entry: hands the command line to the start-up.
#include <algorithm>
#include <string>
#include <vector>

#include "runtime/startup.h"

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // A GUI process gets its command line whole and splits it itself.
  (void)argc;
  (void)argv;
  const std::vector<std::string> arguments = runtime::split_command_line(GetCommandLineA());
#else
  // The shell has already split it; the same limit applies.
  const auto count = std::min(static_cast<std::size_t>(argc), runtime::kMaxArguments);
  const std::vector<std::string> arguments(argv, argv + count);
#endif
  return runtime::start(arguments);
}
