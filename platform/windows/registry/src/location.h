// Where the current user's store lives, and what the file system says of
// it: which file is there, whether it may be trusted, whether a new store
// could be made.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace winreg {

struct Location {
  std::string folder;  // the store's own folder
  std::string file;    // the database inside it
};

// WINREG_HOME when set, else $XDG_DATA_HOME/winreg, else
// ~/.local/share/winreg.
Location locate_store();

// Which file a path names: the same identity is the same file, however it
// was renamed; a file put in its place has another.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// The identity of the file `path` names, following symlinks; nothing when
// there is none.
std::optional<FileId> file_id(const std::string& path);

enum class Ownership { missing, trusted, untrusted };

// Whether the folder or file at `path`, a symlink judged by what it points
// to, may be trusted: it is of the kind asked for, belongs to this user, and
// neither its group nor others may write it. Another user who could write
// the store, or its folder, could plant texts this user's programs show,
// read what they write, or move the store away.
Ownership ownership(const std::string& path, bool folder);

// Whether a new store could be made in `folder`: it, or the deepest of its
// parents that exists, takes new entries from this user.
bool may_make_store_in(const std::string& folder);

// Makes `folder` and any missing parents, each private to the user (0700).
// Returns false when one cannot be made.
bool make_folder(const std::string& folder);

}  // namespace winreg
