// The one mapping from SQLite's result codes and the system's error numbers
// to the Windows statuses the registry functions give.
#pragma once

#include <windows.h>

namespace winreg {

// The status a SQLite result code (plain or extended) stands for.
LONG status_of(int sqlite_result);

// The status a failed file system call's errno stands for.
LONG status_of_errno(int error);

}  // namespace winreg
