#include "new_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "schema.h"
#include "statuses.h"

namespace winreg {

namespace {

// The files SQLite keeps beside a database while it is in use.
constexpr const char* kLogSuffixes[] = {"-wal", "-shm", "-journal"};

constexpr std::string_view kTemporaryInfix = ".new-";

void remove_logs(const std::string& file) {
  for (const char* suffix : kLogSuffixes) ::unlink((file + suffix).c_str());
}

void remove_with_logs(const std::string& file) {
  ::unlink(file.c_str());
  remove_logs(file);
}

// Holds the folder's lock for as long as it lives; closing the descriptor,
// or the process's end, lets it go.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The maker's process id in a temporary store's name, or 0 when the name
// is not one of those.
pid_t maker_of(std::string_view name, std::string_view store_name) {
  std::string prefix = std::string(store_name) + std::string(kTemporaryInfix);
  if (name.substr(0, prefix.size()) != prefix) return 0;
  std::string_view digits = name.substr(prefix.size());
  pid_t pid = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  return error == std::errc{} && end == digits.data() + digits.size() && pid > 0 ? pid : 0;
}

bool process_is_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the temporary stores, with their logs, of makers that were killed
// before they were done; those of makers still running stay.
void remove_abandoned_temporaries(const Location& location) {
  std::string store_name = location.file.substr(location.folder.size() + 1);
  std::vector<std::string> abandoned;
  if (DIR* dir = ::opendir(location.folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      pid_t maker = maker_of(entry->d_name, store_name);
      if (maker != 0 && (maker == ::getpid() || process_is_gone(maker)))
        abandoned.push_back(location.folder + "/" + entry->d_name);
    }
    ::closedir(dir);
  }
  for (const std::string& file : abandoned) remove_with_logs(file);
}

// Builds an empty store at `path`, a name nobody else uses.
LONG build_store(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return status_of_errno(errno);
  ::fchmod(fd, 0600);  // whatever the umask
  ::close(fd);

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // Freed pages go back to the file system at each commit. The log mode
  // lets readers go on while a writer writes. The file keeps both, so they
  // are set once, here, before the first table.
  const std::string sql = std::string("PRAGMA auto_vacuum = FULL; PRAGMA journal_mode = WAL; BEGIN; ") + kSchema +
                          "PRAGMA application_id = " + std::to_string(kApplicationId) + "; COMMIT;";
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  // Closing folds the log into the file, so the file alone is the store.
  if (int closed = sqlite3_close(db); rc == SQLITE_OK) rc = closed;
  return status_of(rc);
}

}  // namespace

LONG make_store(const Location& location) {
  if (!make_folder(location.folder)) return ERROR_ACCESS_DENIED;
  if (ownership(location.folder, true) != Ownership::trusted) return ERROR_CANTOPEN;
  FolderLock lock(location.folder);
  if (!lock.held()) return ERROR_ACCESS_DENIED;

  struct stat info {};
  if (::lstat(location.file.c_str(), &info) == 0) return ERROR_SUCCESS;  // another maker's turn came first
  // Logs left by a store that was removed would be played into the new one.
  remove_logs(location.file);
  remove_abandoned_temporaries(location);

  const std::string temporary = location.file + std::string(kTemporaryInfix) + std::to_string(::getpid());
  LONG status = build_store(temporary);
  if (status == ERROR_SUCCESS && ::link(temporary.c_str(), location.file.c_str()) != 0 && errno != EEXIST)
    status = status_of_errno(errno);
  remove_with_logs(temporary);
  return status;
}

}  // namespace winreg
