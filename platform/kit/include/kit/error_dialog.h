// The dialog the kit's run-time error handler shows.
#pragma once

#include <string>

namespace kit {

// Shows the report of a run-time error to the user, modally, and returns
// once the user has chosen Quit: the dialog offers no way to carry on.
// `title` is one line; `report` is the text the handler also wrote to
// Error.log, lines separated by "\n". Must not throw and must return even
// when nothing can be shown (no display, no terminal).
void show_error_dialog(const std::string& title, const std::string& report);

}  // namespace kit
