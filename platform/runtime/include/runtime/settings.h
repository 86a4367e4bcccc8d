// The run-time's settings that the text and date functions read.
#pragma once

#include <string>

namespace runtime {

// How the run-time draws its terminal: a GUI program selects the windowless
// layer, which draws nothing.
enum class Terminal { none, windowless };

struct Settings {
  std::string date_format = "mm/dd/yy";
  int epoch = 1900;  // two-digit years read as epoch to epoch + 99
  Terminal terminal = Terminal::none;
};

// The process's settings; the start-up sets them before MAIN runs and
// nothing in the system changes them afterwards.
Settings& settings();

}  // namespace runtime
