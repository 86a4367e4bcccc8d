// The ten registry functions on a warm store of their own, in a temporary
// folder that is removed at the end. Keys with 10 and 100,000 entries show
// that reading and writing by name does not slow down with a key's size,
// and that a walk by position costs the same per entry.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <windows.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// The pointer leads into `text` itself, so the string must stay alive and unchanged while the
// pointer is in use.
const BYTE* bytes(const std::string& text) { return reinterpret_cast<const BYTE*>(text.data()); }

// Opens the key when it is already there and creates it otherwise, so set-up code can call it
// again for the same path. The caller owns the handle. A failure ends the whole process, since
// nothing could be timed without the key.
HKEY create(const std::string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyA(HKEY_CURRENT_USER, path.c_str(), &key) != ERROR_SUCCESS) std::abort();
  return key;
}

// The message is built only on a failure, so a successful call adds just one comparison to the
// timed loop. SkipWithError marks the run as failed but does not leave the caller's range-for
// loop.
void check(LONG status, benchmark::State& state) {
  if (status != ERROR_SUCCESS) state.SkipWithError(("status " + std::to_string(status)).c_str());
}

// The added 100000 keeps names equally long, so name length does not differ between the small and
// the large key: 5 gives "Entry100005" and 99999 gives "Entry199999".
std::string entry_name(long i) { return "Entry" + std::to_string(100000 + i); }

// A key below Big\ with `count` values, made once and kept open.
HKEY key_with_values(long count) {
  // The library may call a benchmark function several times while it settles the iteration count,
  // and several benchmarks share these keys. Remembering the handle by count avoids writing
  // 100,000 values again each time, so callers must not close it.
  static std::map<long, HKEY> made;
  if (auto it = made.find(count); it != made.end()) return it->second;
  HKEY key = create("Big\\Values" + std::to_string(count));
  for (long i = 0; i < count; ++i) {
    std::string name = entry_name(i);
    // Each value holds its own name as data: 11 bytes, with no terminating zero counted.
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, bytes(name), static_cast<DWORD>(name.size()));
  }
  return made[count] = key;
}

// A key below Big\ with `count` sub-keys, made once and kept open.
HKEY key_with_sub_keys(long count) {
  static std::map<long, HKEY> made;
  if (auto it = made.find(count); it != made.end()) return it->second;
  HKEY key = create("Big\\Keys" + std::to_string(count));
  for (long i = 0; i < count; ++i) {
    HKEY sub = nullptr;
    RegCreateKeyA(key, entry_name(i).c_str(), &sub);
    // Only the parent handle is kept; otherwise the large key would leave 100,000 sub-key handles
    // open.
    RegCloseKey(sub);
  }
  return made[count] = key;
}

void BM_RegQueryValueExA(benchmark::State& state) {
  HKEY key = create("Software\\Tavrin\\Quelvar");
  const std::string data = "00.00";
  RegSetValueExA(key, "Label1", 0, REG_SZ, bytes(data), 5);
  for (auto _ : state) {
    char buffer[64];
    DWORD type = 0;
    // The call overwrites `size` with the length of the data, here 5, so the full 64 has to be set
    // again before each read.
    DWORD size = sizeof buffer;
    check(RegQueryValueExA(key, "Label1", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), state);
  }
  RegCloseKey(key);
}
BENCHMARK(BM_RegQueryValueExA);

void BM_RegOpenKeyExA_ThreeLevels_RegCloseKey(benchmark::State& state) {
  // Makes sure the path exists before timing starts, so that the loop measures opening alone.
  RegCloseKey(create("Software\\Tavrin\\Quelvar"));
  for (auto _ : state) {
    HKEY key = nullptr;
    check(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tavrin\\Quelvar", 0, 0x3F, &key), state);
    check(RegCloseKey(key), state);
  }
}
BENCHMARK(BM_RegOpenKeyExA_ThreeLevels_RegCloseKey);

void BM_RegOpenKeyA_RegCloseKey(benchmark::State& state) {
  RegCloseKey(create("Software\\Tavrin\\Quelvar"));
  for (auto _ : state) {
    HKEY key = nullptr;
    check(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Tavrin\\Quelvar", &key), state);
    check(RegCloseKey(key), state);
  }
}
BENCHMARK(BM_RegOpenKeyA_RegCloseKey);

void BM_RegCreateKeyA_Existing_RegCloseKey(benchmark::State& state) {
  // With the key made beforehand, every timed call takes the path that opens an existing key.
  RegCloseKey(create("Software\\Tavrin\\Quelvar"));
  for (auto _ : state) {
    HKEY key = nullptr;
    check(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Tavrin\\Quelvar", &key), state);
    check(RegCloseKey(key), state);
  }
}
BENCHMARK(BM_RegCreateKeyA_Existing_RegCloseKey);

void BM_RegCreateKeyA_New_RegDeleteKeyA(benchmark::State& state) {
  HKEY parent = create("Software\\Tavrin");
  for (auto _ : state) {
    HKEY key = nullptr;
    check(RegCreateKeyA(parent, "Fresh", &key), state);
    check(RegCloseKey(key), state);
    // Deleting the key inside the pass lets the next pass create it anew; without this, later
    // passes would only open it. The time therefore covers create, close and delete together.
    check(RegDeleteKeyA(parent, "Fresh"), state);
  }
  RegCloseKey(parent);
}
BENCHMARK(BM_RegCreateKeyA_New_RegDeleteKeyA);

void BM_RegSetValueExA(benchmark::State& state) {
  HKEY key = create("Software\\Tavrin\\Quelvar");
  const std::string data = "00.00";
  for (auto _ : state) check(RegSetValueExA(key, "Label1", 0, REG_SZ, bytes(data), 5), state);
  RegCloseKey(key);
}
BENCHMARK(BM_RegSetValueExA);

void BM_RegQueryValueA(benchmark::State& state) {
  HKEY key = create("Software\\Tavrin\\Quelvar");
  const std::string data = "The default value";
  // A null name writes the key's default value, which is the one RegQueryValueA reads. That
  // function takes a sub-key path instead of a value name, so the handle can be closed before the
  // loop and each timed call includes finding the path.
  RegSetValueExA(key, nullptr, 0, REG_SZ, bytes(data), static_cast<DWORD>(data.size()));
  RegCloseKey(key);
  for (auto _ : state) {
    char buffer[1024];
    LONG size = sizeof buffer;
    check(RegQueryValueA(HKEY_CURRENT_USER, "Software\\Tavrin\\Quelvar", buffer, &size), state);
  }
}
BENCHMARK(BM_RegQueryValueA);

// By name in a key of 10 or 100,000 entries.
void BM_RegQueryValueExA_InKeyWith(benchmark::State& state) {
  HKEY key = key_with_values(state.range(0));
  // Picks an entry from the middle that is sure to exist: "Entry100005" of 10 entries,
  // "Entry150000" of 100,000.
  const std::string name = entry_name(state.range(0) / 2);
  for (auto _ : state) {
    char buffer[64];
    DWORD size = sizeof buffer;
    check(RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), state);
  }
}
BENCHMARK(BM_RegQueryValueExA_InKeyWith)->Arg(10)->Arg(100000);

void BM_RegSetValueExA_InKeyWith(benchmark::State& state) {
  HKEY key = key_with_values(state.range(0));
  // Name and data equal what key_with_values stored, so the shared key keeps its count of entries
  // for the walk.
  const std::string name = entry_name(state.range(0) / 2);
  for (auto _ : state)
    check(RegSetValueExA(key, name.c_str(), 0, REG_SZ, bytes(name), static_cast<DWORD>(name.size())), state);
}
BENCHMARK(BM_RegSetValueExA_InKeyWith)->Arg(10)->Arg(100000);

void BM_RegOpenKeyExA_RegCloseKey_InKeyWith(benchmark::State& state) {
  HKEY key = key_with_sub_keys(state.range(0));
  const std::string name = entry_name(state.range(0) / 2);
  for (auto _ : state) {
    HKEY sub = nullptr;
    check(RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, &sub), state);
    check(RegCloseKey(sub), state);
  }
}
BENCHMARK(BM_RegOpenKeyExA_RegCloseKey_InKeyWith)->Arg(10)->Arg(100000);

// A whole walk by position; the time per entry is what to compare.
void BM_RegEnumValueA_Walk(benchmark::State& state) {
  HKEY key = key_with_values(state.range(0));
  for (auto _ : state) {
    for (DWORD i = 0;; ++i) {
      char name[256];
      // Both `length` and `size` are overwritten by the call with what it returned, so they are
      // reset for each entry.
      DWORD length = sizeof name;
      BYTE data[1024];
      DWORD size = sizeof data;
      DWORD type = 0;
      LONG status = RegEnumValueA(key, i, name, &length, nullptr, &type, data, &size);
      // Running out of entries is the normal end of the walk, so it is tested before check could
      // count it as a failure. With 10 values, positions 0 to 9 succeed and the eleventh call ends
      // the loop.
      if (status == ERROR_NO_MORE_ITEMS) break;
      check(status, state);
    }
  }
  // Turns the time of whole walks into a rate per entry: 50 walks over 10 values count as 500
  // items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegEnumValueA_Walk)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RegEnumKeyA_Walk(benchmark::State& state) {
  HKEY key = key_with_sub_keys(state.range(0));
  for (auto _ : state) {
    for (DWORD i = 0;; ++i) {
      char name[256];
      // The buffer size is passed by value here, so unlike the walk over values there is no length
      // to reset.
      LONG status = RegEnumKeyA(key, i, name, sizeof name);
      if (status == ERROR_NO_MORE_ITEMS) break;
      check(status, state);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegEnumKeyA_Walk)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string folder = (std::filesystem::temp_directory_path() / "registry-bench-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so from here on `folder` holds the real name, used both
  // for the store and for the removal.
  if (::mkdtemp(folder.data()) == nullptr) return 1;
  ::setenv("WINREG_HOME", folder.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
