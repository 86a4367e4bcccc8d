// The process entry: hands the command line to the start-up. The shell has
// already split it; the start-up's limit on arguments applies all the same.
#include <algorithm>
#include <string>
#include <vector>

#include "runtime/startup.h"

int main(int argc, char** argv) {
  const auto count = std::min(static_cast<std::size_t>(argc), runtime::kMaxArguments);
  const std::vector<std::string> arguments(argv, argv + count);
  return runtime::start(arguments);
}
