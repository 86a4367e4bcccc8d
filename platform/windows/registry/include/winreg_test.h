/*
 * Test-only controls of the registry stand-in, built only with the
 * QUELVAR_TEST_SEAM option. The program never calls these.
 */
#ifndef QUELVAR_WINREG_TEST_H
#define QUELVAR_WINREG_TEST_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Closes the store and forgets every handle and every pending failure, so
 * the next registry call reads WINREG_HOME and WINREG_FAIL afresh. Handle
 * values already handed out are still never handed out again. */
void winreg_test_reset(void);

/* Makes the nth next call (1 = the very next) of the named registry
 * function, e.g. "RegSetValueExA", return `status` and do nothing else. A
 * failed open or create still leaves NULL in its handle argument, as every
 * failed open does. WINREG_FAIL="RegSetValueExA:9:5,RegOpenKeyExA:1:2" in
 * the environment schedules the same for a whole program. */
void winreg_test_fail_call(const char* function, unsigned nth, LONG status);

#ifdef __cplusplus
}
#endif

#endif
