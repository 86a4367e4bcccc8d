// The error dialog on Windows: a system message box with the stop icon,
// owned by the active window as the program's other boxes are.
#include "kit/error_dialog.h"

#include <windows.h>

namespace kit {

namespace {

// Windows' message box offers no Quit button; its one button is OK, so the
// text says what OK does.
constexpr const char* kQuitNote = "\nPress OK to quit the program.";

}  // namespace

void show_error_dialog(const std::string& title, const std::string& report) {
  try {
    const std::string text = report + kQuitNote;
    MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
  } catch (...) {
    // No memory left for the longer text: the report alone still shows.
    MessageBoxA(GetActiveWindow(), report.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
  }
}

}  // namespace kit
