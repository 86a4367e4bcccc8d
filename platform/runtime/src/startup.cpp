#include "runtime/startup.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <map>

#include "runtime/error.h"
#include "runtime/settings.h"
#include "text/ascii.h"

namespace runtime {

namespace {

// Built on first use: registrations run during static initialisation, in
// whatever order the linker placed the modules.
std::map<std::string, Routine>& routines() {
  static std::map<std::string, Routine> table;
  return table;
}

bool is_separator(char byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'; }

void report(const std::string& message) { std::cerr << message << std::endl; }

// Calls the routine when a module registered it; the kit's set-up routines
// are optional to the run-time.
void call_if_registered(std::string_view name) {
  if (Routine routine = find_routine(name)) routine(Arguments{});
}

// MAIN, with whatever escapes it turned into the exit code.
int run_main(const std::vector<std::string>& arguments) {
  try {
    call_if_registered("GUI_GT");
    call_if_registered("ERRORSYS");
    Routine main_routine = find_routine("MAIN");
    if (main_routine == nullptr) {
      report("No routine named MAIN is registered: nothing to run.");
      return 1;
    }
    std::vector<Argument> texts;
    for (std::size_t i = 1; i < arguments.size(); ++i) texts.emplace_back(Value(arguments[i]));
    main_routine(Arguments(std::move(texts)));
    return 0;
  } catch (const Error& error) {
    try {
      if (const ErrorHandler& handler = error_handler()) {
        handler(error);  // returns when the user quits its dialog
      } else {
        report(std::string("Run-time error ") + error.what());
      }
    } catch (const std::exception& failure) {
      report(std::string("The run-time error handler failed: ") + failure.what());
    } catch (...) {
      report("The run-time error handler failed.");
    }
    return 1;
  } catch (const std::exception& failure) {
    report(std::string("The program stopped on an unexpected failure: ") + failure.what());
    return 1;
  } catch (...) {
    report("The program stopped on an unexpected failure.");
    return 1;
  }
}

}  // namespace

RoutineRegistration::RoutineRegistration(const char* name, Routine routine) {
  routines()[text::upper_ascii(name)] = routine;
}

Routine find_routine(std::string_view name) {
  const auto found = routines().find(text::upper_ascii(name));
  return found == routines().end() ? nullptr : found->second;
}

std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t at = 0;
  while (arguments.size() < kMaxArguments) {
    while (at < line.size() && is_separator(line[at])) ++at;
    if (at == line.size()) break;
    std::string argument;
    bool quoted = false;
    for (; at < line.size() && (quoted || !is_separator(line[at])); ++at) {
      if (line[at] == '"') {
        quoted = !quoted;
      } else {
        argument += line[at];
      }
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

int start(const std::vector<std::string>& arguments) {
  settings() = Settings{};
  const int exit_code = run_main(arguments);
  // The exit steps: what MAIN wrote reaches its destination before the
  // process ends.
  std::cout.flush();
  std::fflush(stdout);
  return exit_code;
}

}  // namespace runtime
