// Where the current user's store lives, and what the file system allows
// there.
#pragma once

#include <string>

namespace winreg {

struct Location {
  std::string folder;  // the store's own folder
  std::string file;    // the database inside it
};

// WINREG_HOME when set, else $XDG_DATA_HOME/winreg, else
// ~/.local/share/winreg.
Location locate_store();

bool file_exists(const std::string& path);

// Whether this user may change `path`'s contents (a folder: make and remove
// entries in it), as the kernel will judge it for this process.
bool may_write(const std::string& path);

// Whether a new store could be made in `folder`: it, or the deepest of its
// parents that exists, takes new entries from this user.
bool may_make_store_in(const std::string& folder);

// Makes `folder` and any missing parents, each private to the user (0700).
// Returns false when one cannot be made.
bool make_folder(const std::string& folder);

}  // namespace winreg
