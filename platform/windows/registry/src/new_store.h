// Making the current user's store when there is none.
#pragma once

#include <windows.h>

#include "location.h"

namespace winreg {

// Makes a complete, empty store at `location.file` unless a file is there
// already, and returns 0 either way. Makers take turns under a lock on the
// folder; the one whose turn finds no store removes what a store that is
// gone left behind (its logs, which must never meet a new file, and the
// temporary files of makers that were killed), builds the store under a
// name of its own and links it into place whole, so that no process ever
// sees a store half made. The folder is made first (0700) and must be
// trusted; the file is private to the user (0600).
LONG make_store(const Location& location);

}  // namespace winreg
