/*
 * The user stand-in's own entry point beside MessageBoxA: the same box with a
 * button label of the caller's choosing, for dialogs whose one button is not
 * OK (the error dialog's Quit). Windows has no such function; code that must
 * also build against the real <windows.h> calls MessageBoxA instead.
 */
#ifndef QUELVAR_WINUSER_BOX_H
#define QUELVAR_WINUSER_BOX_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Shows the box as MessageBoxA does, with one button labelled lpButton
 * ("OK" when NULL), and returns IDOK once it is dismissed in any way. */
int winuser_message_box(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType, LPCSTR lpButton);

#ifdef __cplusplus
}
#endif

#endif
