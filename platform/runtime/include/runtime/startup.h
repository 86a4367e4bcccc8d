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
// it is loaded: declare one at namespace scope in the routine's module. A
// later registration under the same name replaces the earlier one.
class RoutineRegistration {
 public:
  RoutineRegistration(const char* name, Routine routine);
};

// The routine registered under the name (compared without regard to ASCII
// case), or nullptr.
Routine find_routine(std::string_view name);

// The most arguments the start-up takes from the command line, the program
// name included.
inline constexpr std::size_t kMaxArguments = 128;

// Splits a command line at blanks, tabs and line ends outside double quotes,
// into at most kMaxArguments arguments; the quotes themselves are dropped, a
// quote left open runs to the end of the line, and "" alone is an empty
// argument. Reads nothing past the end of `line`.
std::vector<std::string> split_command_line(std::string_view line);

// Runs the program. `arguments` is the split command line, the program name
// first. Sets the settings, calls GUI_GT and ERRORSYS when registered, then
// calls MAIN once with the arguments after the program name as texts, and
// runs the exit steps (standard output is flushed). Returns the process's
// exit code: 0 after MAIN returns, whatever it returned; 1 after a run-time
// error escaped MAIN (and the installed handler returned, or, without one,
// the error was reported on standard error); 1 when no MAIN is registered or
// anything else escaped it, with a message on standard error.
int start(const std::vector<std::string>& arguments);

}  // namespace runtime
