#include "kit/gui_gt.h"

#include "runtime/settings.h"
#include "runtime/startup.h"

runtime::Value GUI_GT(const runtime::Arguments&) {
  runtime::settings().terminal = runtime::Terminal::windowless;
  return runtime::Value();
}

// Here, beside the routine: a program that names GUI_GT pulls in this
// object file, and with it the registration.
static const runtime::RoutineRegistration register_gui_gt("GUI_GT", GUI_GT);
