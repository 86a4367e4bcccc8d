// A small program that drives the registry from the command line, for the
// tests that need other processes: other users, several writers at once,
// a writer that is killed.
//
//   registry_probe create PATH               RegCreateKeyA below HKEY_CURRENT_USER
//   registry_probe open PATH ACCESS          RegOpenKeyExA with ACCESS (hex or decimal)
//   registry_probe set PATH NAME DATA        create PATH, write NAME as REG_SZ
//   registry_probe fill PATH NAME SIZE       create PATH, write NAME as SIZE bytes of 'x'
//   registry_probe get PATH NAME             open PATH, read NAME; prints it
//   registry_probe delete PATH               RegDeleteKeyA below HKEY_CURRENT_USER
//   registry_probe count PATH                open PATH; prints how many values it has
//   registry_probe watch PATH NAME LAST      reads NAME over and over until it reads LAST;
//                                            fails if it ever reads a value older than
//                                            one it read before (values compare as texts),
//                                            or if LAST does not come within 10 seconds
//   registry_probe write-many PATH PREFIX N  writes PREFIX0 .. PREFIX<N-1>, printing
//                                            "ack I" once each write has returned 0
//
// Prints "status S" for the call that decided the outcome and exits with 0
// when S is 0, 1 otherwise.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The statuses watch gives when a read goes back in time, and when the
// last value never comes.
constexpr LONG kWentBack = 13;
constexpr LONG kGaveUp = 1460;

int finish(LONG status) {
  std::printf("status %ld\n", static_cast<long>(status));
  return status == ERROR_SUCCESS ? 0 : 1;
}

LONG write_text(HKEY key, const std::string& name, const std::string& data) {
  return RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                        static_cast<DWORD>(data.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: registry_probe command PATH ...\n");
    return 2;
  }
  std::string command = argv[1];
  const char* path = argv[2];
  HKEY key = nullptr;
  if (command == "create") return finish(RegCreateKeyA(HKEY_CURRENT_USER, path, &key));
  if (command == "delete") return finish(RegDeleteKeyA(HKEY_CURRENT_USER, path));
  if (command == "open" && argc == 4) {
    auto access = static_cast<REGSAM>(std::strtoul(argv[3], nullptr, 0));
    return finish(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, access, &key));
  }
  if (command == "set" && argc == 5) {
    LONG status = RegCreateKeyA(HKEY_CURRENT_USER, path, &key);
    if (status != ERROR_SUCCESS) return finish(status);
    return finish(write_text(key, argv[3], argv[4]));
  }
  if (command == "fill" && argc == 5) {
    LONG status = RegCreateKeyA(HKEY_CURRENT_USER, path, &key);
    if (status != ERROR_SUCCESS) return finish(status);
    return finish(write_text(key, argv[3], std::string(std::strtoul(argv[4], nullptr, 10), 'x')));
  }
  if (command == "get" && argc == 4) {
    LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) return finish(status);
    char data[4096];
    DWORD size = sizeof data;
    status = RegQueryValueExA(key, argv[3], nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    if (status == ERROR_SUCCESS) std::printf("data %.*s\n", static_cast<int>(size), data);
    return finish(status);
  }
  if (command == "count" && argc == 3) {
    LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) return finish(status);
    DWORD count = 0;
    for (;; ++count) {
      char name[256];
      DWORD length = sizeof name;
      status = RegEnumValueA(key, count, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status != ERROR_SUCCESS) break;
    }
    std::printf("count %lu\n", static_cast<unsigned long>(count));
    return finish(status == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : status);
  }
  if (command == "watch" && argc == 5) {
    std::string last = argv[4];
    std::string seen;
    // A reader that never sees the last value fails rather than hangs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
      if (std::chrono::steady_clock::now() > deadline) return finish(kGaveUp);
    }
    while (seen != last) {
      if (std::chrono::steady_clock::now() > deadline) return finish(kGaveUp);
      char data[256];
      DWORD size = sizeof data;
      LONG status = RegQueryValueExA(key, argv[3], nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
      if (status == ERROR_FILE_NOT_FOUND) continue;
      if (status != ERROR_SUCCESS) return finish(status);
      std::string now(data, size);
      if (now < seen) {
        std::printf("went back from %s to %s\n", seen.c_str(), now.c_str());
        return finish(kWentBack);
      }
      seen = now;
    }
    return finish(ERROR_SUCCESS);
  }
  if (command == "write-many" && argc == 5) {
    LONG status = RegCreateKeyA(HKEY_CURRENT_USER, path, &key);
    if (status != ERROR_SUCCESS) return finish(status);
    long count = std::strtol(argv[4], nullptr, 10);
    for (long i = 0; i < count; ++i) {
      std::string name = argv[3] + std::to_string(i);
      status = write_text(key, name, name);
      if (status != ERROR_SUCCESS) return finish(status);
      std::printf("ack %ld\n", i);
      std::fflush(stdout);
    }
    return finish(status);
  }
  std::fprintf(stderr, "registry_probe: bad command\n");
  return 2;
}
