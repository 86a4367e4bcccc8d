// Run-time errors: the only failures of the system that travel as
// exceptions. Registry failures are status codes and never become one.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "runtime/value.h"

namespace runtime {

// A run-time error, as the run-time's error handler receives it.
class Error : public std::runtime_error {
 public:
  Error(std::string subsystem, int code, std::string description, std::string operation);

  const std::string& subsystem() const { return subsystem_; }
  int code() const { return code_; }
  const std::string& description() const { return description_; }
  const std::string& operation() const { return operation_; }

 private:
  std::string subsystem_;
  int code_;
  std::string description_;
  std::string operation_;
};

// Raises the error: the operation that raises goes no further.
[[noreturn]] void raise(Error error);

// A value used as a condition: its logical, or the run-time error "BASE"
// 1066 "Argument error", operation "conditional", when it is not a logical.
bool condition(const Value& value);

// The handler that receives a run-time error which reached the start-up.
// The GUI kit's ERRORSYS installs one; without one the start-up reports
// the error on standard error and ends the process with exit code 1.
using ErrorHandler = std::function<void(const Error&)>;
void set_error_handler(ErrorHandler handler);
const ErrorHandler& error_handler();

}  // namespace runtime
