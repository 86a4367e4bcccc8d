// The run-time's settings that the text and date functions read.
#pragma once

#include <string>

namespace runtime {

struct Settings {
  // CTOD's and DTOC's form: runs of m, d and y for the month, the day and
  // the year's last digits; any other character separates them.
  std::string date_format = "mm/dd/yy";
  int epoch = 1900;  // two-digit years read as epoch to epoch + 99
};

// The process's settings; the start-up sets them before MAIN runs and
// nothing in the system changes them afterwards.
Settings& settings();

}  // namespace runtime
