#include "kit/errorsys.h"

#include <ctime>
#include <fstream>
#include <string>

#include "kit/error_dialog.h"
#include "runtime/error.h"
#include "runtime/startup.h"

namespace {

// Local time as "YYYY-MM-DD hh:mm:ss".
std::string now_text() {
  const std::time_t now = std::time(nullptr);
  char text[32] = "";
  // One thread: the shared buffer of localtime is safe here.
  if (const std::tm* local = std::localtime(&now)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

std::string error_report(const runtime::Error& error) {
  return "Time: " + now_text() + "\n" +
         "Subsystem: " + error.subsystem() + "\n" +
         "Code: " + std::to_string(error.code()) + "\n" +
         "Description: " + error.description() + "\n" +
         "Operation: " + error.operation() + "\n";
}

// Replaces Error.log in the current directory. A log that cannot be
// written must not hide the error: the dialog still comes up.
void write_error_log(const std::string& report) {
  // Text mode: on Windows the lines end the way Notepad expects.
  std::ofstream log("Error.log", std::ios::trunc);
  log << report;
}

void handle_error(const runtime::Error& error) {
  const std::string report = error_report(error);
  write_error_log(report);
  kit::show_error_dialog("Error " + error.subsystem() + "/" + std::to_string(error.code()), report);
}

}  // namespace

runtime::Value ERRORSYS(const runtime::Arguments&) {
  runtime::set_error_handler(handle_error);
  return runtime::Value();
}

// Here, beside the routine: a program that names ERRORSYS pulls in this
// object file, and with it the registration.
static const runtime::RoutineRegistration register_errorsys("ERRORSYS", ERRORSYS);
