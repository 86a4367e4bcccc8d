// Process start and exit: the start-up splits the command line, prepares the
// run-time, installs the error handler and runs the routine named MAIN.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/arguments.h"
#include "runtime/value.h"

namespace runtime {

using Routine = Value (*)(const Arguments& arguments);

// Makes a routine known to the start-up by its name, as a module does when
// it is loaded: declare one at namespace scope in the routine's module.
class RoutineRegistration {
 public:
  RoutineRegistration(const char* name, Routine routine);
};

// The routine registered under the name (compared without regard to ASCII
// case), or nullptr.
Routine find_routine(std::string_view name);

// The most arguments the start-up hands to MAIN.
inline constexpr std::size_t kMaxArguments = 128;

// Splits a command line at blanks, tabs and line ends outside double quotes,
// into at most kMaxArguments arguments; the quotes themselves are dropped.
std::vector<std::string> split_command_line(std::string_view line);

// Runs the program: prepares the run-time, calls ERRORSYS when registered,
// calls MAIN once with the arguments as texts, runs the exit steps and returns
// the process's exit code: 0 after MAIN returns, whatever it returned.
int start(const std::vector<std::string>& arguments);

}  // namespace runtime
