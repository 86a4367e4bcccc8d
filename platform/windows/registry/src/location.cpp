/*
 * Works out the store's path from the environment and asks the file system about it. Locating does
 * not check that the path exists; the other functions run their own stat, which follows symlinks,
 * so an answer holds for the moment it was taken. Making a folder climbs to the first existing
 * parent and creates downwards.
 */
#include "location.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace winreg {

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string{} : std::string{value};
}

std::string home_folder() {
  std::string home = env("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return "/";
}

std::string parent_of(const std::string& path) {
  std::size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

}  // namespace

Location locate_store() {
  Location location;
  location.folder = env("WINREG_HOME");
  if (location.folder.empty()) {
    // XDG says a relative XDG_DATA_HOME is to be ignored.
    std::string data_home = env("XDG_DATA_HOME");
    if (data_home.empty() || data_home.front() != '/') data_home = home_folder() + "/.local/share";
    location.folder = data_home + "/winreg";
  }
  while (location.folder.size() > 1 && location.folder.back() == '/') location.folder.pop_back();
  // The file name starts one character past the folder's length, which the clean-up in make_store
  // relies on to cut it back out; folder "/" gives "//registry.db".
  location.file = location.folder + "/registry.db";
  return location;
}

std::optional<FileId> file_id(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{info.st_dev, info.st_ino};
}

Ownership ownership(const std::string& path, bool folder) {
  struct stat info {};
  // Only an absent name counts as missing; any other failure, such as a parent that may not be
  // searched, is reported as untrusted.
  if (::stat(path.c_str(), &info) != 0)
    return errno == ENOENT || errno == ENOTDIR ? Ownership::missing : Ownership::untrusted;
  bool right_kind = folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
  bool private_to_user = info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  return right_kind && private_to_user ? Ownership::trusted : Ownership::untrusted;
}

bool may_make_store_in(const std::string& folder) {
  std::string path = folder;
  struct stat info {};
  // Climbs one level per failed stat: "a/b" tries "a", then ".". A parent equal to the path means
  // the top was reached, which ends the search.
  while (::stat(path.c_str(), &info) != 0) {
    std::string parent = parent_of(path);
    if (parent == path) return false;
    path = parent;
  }
  // The deepest folder there is must take a new entry: the store's file,
  // or the first folder still to be made.
  return S_ISDIR(info.st_mode) && ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool make_folder(const std::string& folder) {
  if (folder.empty()) return false;
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  std::string parent = parent_of(folder);
  if (parent != folder && !make_folder(parent)) return false;
  if (::mkdir(folder.c_str(), 0700) == 0) return true;
  // Another process may have made the folder between the stat and the mkdir; that counts as
  // success if a folder is there now.
  return errno == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace winreg
