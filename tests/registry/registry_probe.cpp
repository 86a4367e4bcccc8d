// A small program that drives the registry from the command line, for the
// tests that need other processes: other users, several writers at once,
// a writer that is killed, a process that lives on while its store changes.
//
//   registry_probe create PATH               RegCreateKeyA below HKEY_CURRENT_USER
//   registry_probe open PATH ACCESS          RegOpenKeyExA with ACCESS (hex or decimal)
//   registry_probe set PATH NAME DATA        create PATH, write NAME as REG_SZ
//   registry_probe fill PATH NAME SIZE       create PATH, write NAME as SIZE bytes of 'x'
//   registry_probe get PATH NAME             open PATH, read NAME; prints it
//   registry_probe length PATH NAME          open PATH, read NAME's size; prints it
//   registry_probe delete PATH               RegDeleteKeyA below HKEY_CURRENT_USER
//   registry_probe count PATH                open PATH; prints how many values it has
//   registry_probe watch PATH NAME LAST      reads NAME over and over until it reads LAST;
//                                            fails if it ever reads a value older than
//                                            one it read before (values compare as texts),
//                                            or if LAST does not come within 10 seconds
//   registry_probe write-many PATH PREFIX N  writes PREFIX0 .. PREFIX<N-1>, printing
//                                            "ack I" once each write has returned 0
//   registry_probe fork-writers PATH N M     writes a value to PATH, then forks N children
//                                            and ends at once; once it has ended,
//                                            child C writes cC_0 ..
//                                            cC_<M-1>, printing "ack C J" for each write
//                                            that returned 0
//   registry_probe session                   runs the commands above read one a line from
//                                            standard input (words split at spaces), in
//                                            this one process, and two more of its own:
//     hold PATH                              create PATH and keep its handle
//     put NAME DATA                          write NAME as REG_SZ through the held handle
//
// Prints "status S" for the call that decided the outcome (once a command
// in a session) and exits with 0 when S is 0, 1 otherwise.
#include <unistd.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The statuses watch gives when a read goes back in time, and when the
// last value never comes; and what a command that is not one gives.
constexpr LONG kWentBack = 13;
constexpr LONG kGaveUp = 1460;
constexpr LONG kBadCommand = -1;

using Args = std::vector<std::string>;

LONG finish(LONG status) {
  std::printf("status %ld\n", static_cast<long>(status));
  std::fflush(stdout);
  return status;
}

LONG write_text(HKEY key, const std::string& name, const std::string& data) {
  return RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                        static_cast<DWORD>(data.size()));
}

// Opens PATH for reading, runs `body` on it and closes it again.
template <typename Body>
LONG with_key(const std::string& path, Body body) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
  if (status != ERROR_SUCCESS) return status;
  status = body(key);
  RegCloseKey(key);
  return status;
}

// Creates PATH, runs `body` on it and closes it again.
template <typename Body>
LONG with_created(const std::string& path, Body body) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyA(HKEY_CURRENT_USER, path.c_str(), &key);
  if (status != ERROR_SUCCESS) return status;
  status = body(key);
  RegCloseKey(key);
  return status;
}

LONG watch(const std::string& path, const std::string& name, const std::string& last) {
  std::string seen;
  // A reader that never sees the last value fails rather than hangs.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  HKEY key = nullptr;
  while (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    if (std::chrono::steady_clock::now() > deadline) return kGaveUp;
  }
  while (seen != last) {
    if (std::chrono::steady_clock::now() > deadline) return kGaveUp;
    char data[256];
    DWORD size = sizeof data;
    LONG status = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    if (status == ERROR_FILE_NOT_FOUND) continue;
    if (status != ERROR_SUCCESS) return status;
    std::string now(data, size);
    if (now < seen) {
      std::printf("went back from %s to %s\n", seen.c_str(), now.c_str());
      return kWentBack;
    }
    seen = now;
  }
  return ERROR_SUCCESS;
}

// One line to standard output in one write, so that the lines of several
// processes on one pipe never mix.
void say(const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
}

LONG fork_writers(const std::string& path, long children, long each) {
  LONG status = with_created(path, [](HKEY key) -> LONG { return write_text(key, "parent", "parent"); });
  if (status != ERROR_SUCCESS) return status;
  std::fflush(stdout);
  for (long child = 0; child < children; ++child) {
    const pid_t pid = ::fork();
    if (pid < 0) return ERROR_NOT_ENOUGH_MEMORY;
    if (pid > 0) continue;
    // The parent ends first, its store closed, before any child writes.
    status = with_created(path, [&](HKEY key) -> LONG {
      for (long i = 0; i < each; ++i) {
        const std::string name = "c" + std::to_string(child) + "_" + std::to_string(i);
        if (write_text(key, name, name) == ERROR_SUCCESS) say("ack " + std::to_string(child) + " " + std::to_string(i));
      }
      return ERROR_SUCCESS;
    });
    std::exit(status == ERROR_SUCCESS ? 0 : 1);  // the child's own exit, its store closed as usual
  }
  return ERROR_SUCCESS;
}

HKEY held = nullptr;  // the session's key kept by "hold"

LONG run(const Args& a) {
  const std::size_t n = a.size();
  if (n == 2 && a[0] == "create") return with_created(a[1], [](HKEY) -> LONG { return ERROR_SUCCESS; });
  if (n == 2 && a[0] == "delete") return RegDeleteKeyA(HKEY_CURRENT_USER, a[1].c_str());
  if (n == 3 && a[0] == "open") {
    HKEY key = nullptr;
    auto access = static_cast<REGSAM>(std::strtoul(a[2].c_str(), nullptr, 0));
    LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, a[1].c_str(), 0, access, &key);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    return status;
  }
  if (n == 4 && a[0] == "set") return with_created(a[1], [&](HKEY key) -> LONG { return write_text(key, a[2], a[3]); });
  if (n == 4 && a[0] == "fill") {
    return with_created(a[1], [&](HKEY key) -> LONG {
      return write_text(key, a[2], std::string(std::strtoul(a[3].c_str(), nullptr, 10), 'x'));
    });
  }
  if (n == 3 && a[0] == "get") {
    return with_key(a[1], [&](HKEY key) -> LONG {
      char data[4096];
      DWORD size = sizeof data;
      LONG status = RegQueryValueExA(key, a[2].c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
      if (status == ERROR_SUCCESS) std::printf("data %.*s\n", static_cast<int>(size), data);
      return status;
    });
  }
  if (n == 3 && a[0] == "length") {
    return with_key(a[1], [&](HKEY key) -> LONG {
      DWORD size = 0;
      LONG status = RegQueryValueExA(key, a[2].c_str(), nullptr, nullptr, nullptr, &size);
      if (status == ERROR_SUCCESS) std::printf("length %lu\n", static_cast<unsigned long>(size));
      return status;
    });
  }
  if (n == 2 && a[0] == "count") {
    return with_key(a[1], [](HKEY key) -> LONG {
      DWORD count = 0;
      LONG status = ERROR_SUCCESS;
      for (;; ++count) {
        char name[256];
        DWORD length = sizeof name;
        status = RegEnumValueA(key, count, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) break;
      }
      std::printf("count %lu\n", static_cast<unsigned long>(count));
      return status == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : status;
    });
  }
  if (n == 4 && a[0] == "watch") return watch(a[1], a[2], a[3]);
  if (n == 4 && a[0] == "write-many") {
    return with_created(a[1], [&](HKEY key) -> LONG {
      long count = std::strtol(a[3].c_str(), nullptr, 10);
      for (long i = 0; i < count; ++i) {
        std::string name = a[2] + std::to_string(i);
        LONG status = write_text(key, name, name);
        if (status != ERROR_SUCCESS) return status;
        std::printf("ack %ld\n", i);
        std::fflush(stdout);
      }
      return ERROR_SUCCESS;
    });
  }
  if (n == 4 && a[0] == "fork-writers")
    return fork_writers(a[1], std::strtol(a[2].c_str(), nullptr, 10), std::strtol(a[3].c_str(), nullptr, 10));
  if (n == 2 && a[0] == "hold") {
    if (held != nullptr) RegCloseKey(held);
    held = nullptr;
    return RegCreateKeyA(HKEY_CURRENT_USER, a[1].c_str(), &held);
  }
  if (n == 3 && a[0] == "put") return write_text(held, a[1], a[2]);
  return kBadCommand;
}

int session() {
  LONG last = ERROR_SUCCESS;
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream words(line);
    Args args;
    for (std::string word; words >> word;) args.push_back(word);
    if (args.empty()) continue;
    last = finish(run(args));
  }
  return last == ERROR_SUCCESS ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Args args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "session") return session();
  const LONG status = args.empty() ? kBadCommand : run(args);
  if (status == kBadCommand) {
    std::fprintf(stderr, "usage: registry_probe command PATH ...\n");
    return 2;
  }
  return finish(status) == ERROR_SUCCESS ? 0 : 1;
}
