#include "kit/error_dialog.h"

#include <windows.h>

#include "winuser_box.h"

namespace kit {

// The report in a message box with the stop icon, shown the way the
// program's other boxes are (a desktop dialog, else the terminal); its one
// button is Quit, since the run cannot go on.
// Nothing may escape to the start-up, which is already handling an error:
// with no memory left to draw the box, returning counts as Quit.
void show_error_dialog(const std::string& title, const std::string& report) {
  try {
    // The report's last line end suits the log; in the box it would be an
    // empty last line.
    std::string text = report;
    if (text.ends_with('\n')) text.pop_back();
    winuser_message_box(GetActiveWindow(), text.c_str(), title.c_str(), MB_ICONSTOP, "Quit");
  } catch (...) {
  }
}

}  // namespace kit
