// Built without GTK: every box goes to the terminal.
#include "desktop_dialog.h"

namespace winuser {

bool show_desktop_dialog(const BoxContent&) { return false; }

}  // namespace winuser
