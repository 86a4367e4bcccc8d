// The message box as a desktop dialog, where a desktop is at hand.
#pragma once

#include "terminal_box.h"

namespace winuser {

// Shows the box as a modal desktop dialog and returns true once the user has
// dismissed it, in whatever way; returns false at once, showing nothing, when
// there is no display to show it on (or no dialog built in), so that the
// caller draws the box in the terminal instead.
bool show_desktop_dialog(const BoxContent& box);

}  // namespace winuser
