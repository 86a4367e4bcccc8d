#include "kit/gui_gt.h"

#include "runtime/startup.h"

// The run-time draws nothing on a terminal of its own, so the windowless
// layer is what every program already has: there is nothing to switch.
runtime::Value GUI_GT(const runtime::Arguments&) { return runtime::Value(); }

// Here, beside the routine: a program that names GUI_GT pulls in this
// object file, and with it the registration.
static const runtime::RoutineRegistration register_gui_gt("GUI_GT", GUI_GT);
