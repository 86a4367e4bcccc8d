/*
 * Builds errors with a one-line summary, throws them, and keeps the single process-wide error
 * handler. Raising does not call the handler: the code that catches the error looks it up.
 */
#include "runtime/error.h"

#include <utility>

namespace runtime {

namespace {

// "BASE/1066  Argument error: conditional", the line a report starts from.
std::string summary(const std::string& subsystem, int code, const std::string& description,
                    const std::string& operation) {
  std::string text = subsystem + "/" + std::to_string(code) + "  " + description;
  if (!operation.empty()) text += ": " + operation;
  return text;
}

// Built on first use, so it is ready even during static initialisation; it starts empty.
ErrorHandler& handler_slot() {
  static ErrorHandler handler;
  return handler;
}

}  // namespace

// The base is initialised before the members, so summary reads the strings before they are moved
// from.
Error::Error(std::string subsystem, int code, std::string description, std::string operation)
    : std::runtime_error(summary(subsystem, code, description, operation)),
      subsystem_(std::move(subsystem)),
      code_(code),
      description_(std::move(description)),
      operation_(std::move(operation)) {}

void raise(Error error) { throw error; }

bool condition(const Value& value) {
  if (!value.is_logical()) raise(Error("BASE", 1066, "Argument error", "conditional"));
  return value.logical();
}

void set_error_handler(ErrorHandler handler) { handler_slot() = std::move(handler); }

const ErrorHandler& error_handler() { return handler_slot(); }

}  // namespace runtime
