// MessageBoxA and GetActiveWindow of the user stand-in.
#include <cstdio>

#include <windows.h>

#include "desktop_dialog.h"
#include "terminal_box.h"
#include "winuser_box.h"

namespace {

// The icon bits of a message box's type; 0x10 is the stop icon.
constexpr UINT kIconMask = 0xF0;

}  // namespace

extern "C" {

// This process has no window of its own, so none is ever active.
HWND WINAPI GetActiveWindow(void) { return nullptr; }

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  return winuser_message_box(hWnd, lpText, lpCaption, uType, "OK");
}

// The owner window plays no part: the only one there could be is NULL.
int winuser_message_box(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT uType, LPCSTR lpButton) {
  winuser::BoxContent box;
  box.text = lpText != nullptr ? lpText : "";
  // Windows titles a box "Error" when no caption is given.
  box.title = lpCaption != nullptr ? lpCaption : "Error";
  box.stop = (uType & kIconMask) == MB_ICONSTOP;
  box.button = lpButton != nullptr ? lpButton : "OK";
  if (!winuser::show_desktop_dialog(box)) {
    winuser::run_terminal_box(box, winuser::terminal_charset(), stdin, stdout);
  }
  return IDOK;
}

}  // extern "C"
