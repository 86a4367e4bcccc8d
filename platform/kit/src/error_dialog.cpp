#include "kit/error_dialog.h"

#include <windows.h>

#ifndef _WIN32
#include "winuser_box.h"
#endif

namespace kit {

// The report in a message box with the stop icon, as the program's other
// boxes are shown (a desktop dialog, else the terminal); its one button is
// Quit, since the run cannot go on. Windows' own boxes name their button OK.
void show_error_dialog(const std::string& title, const std::string& report) {
#ifdef _WIN32
  MessageBoxA(GetActiveWindow(), report.c_str(), title.c_str(), MB_ICONSTOP);
#else
  winuser_message_box(GetActiveWindow(), report.c_str(), title.c_str(), MB_ICONSTOP, "Quit");
#endif
}

}  // namespace kit
