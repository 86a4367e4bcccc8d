// Failures scheduled by tests for chosen later calls. Without the test
// seam nothing is ever scheduled.
#pragma once

#include <windows.h>

namespace winreg {

// Counts a call of `function`; true, with the status to give, when this
// call is one a test asked to fail.
bool take_failure(const char* function, LONG& status);

// Schedules the nth next call of `function` to fail with `status`.
void schedule_failure(const char* function, unsigned nth, LONG status);

// Schedules what a "Function:nth:status,..." list asks for; malformed
// entries are skipped.
void schedule_failures(const char* list);

void forget_failures();

}  // namespace winreg
