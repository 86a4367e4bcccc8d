// The store on disk: where it is made and when, files that are not a
// store, stores that cannot be made, and the test seam.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <windows.h>
#include <winreg_test.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "probe.h"
#include "registry_helpers.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/temp_registry.h"

namespace {

using namespace registry_test;
using test_support::entries;
using test_support::read_file;
namespace fs = std::filesystem;

// The unnamed stream closes at the end of the statement, so the bytes are in the file before the
// caller's next registry call. An existing file is replaced, which the loop over foreign contents
// relies on.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The mask drops the file type bits, so a plain file with mode 0100600 compares as 0600. Set-user,
// set-group and sticky bits stay in, and a stray one fails the comparison.
unsigned mode_of(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Points the registry at `folder` for the rest of the test.
void use_store(const std::string& folder) {
  ::setenv("WINREG_HOME", folder.c_str(), 1);
  // The variable has to be set before the reset, so that the first registry call afterwards starts
  // from the new folder.
  winreg_test_reset();
}

// Each test gets its own fixture object and so its own TempRegistry. Its folder is already the
// store's home, which is why tests that do not call use_store can put or find registry.db there.
class Store : public ::testing::Test {
 protected:
  test_support::TempRegistry temp_;
};

TEST_F(Store, ReadingCreatesNothingAndTheFirstChangeMakesAPrivateStore) {
  // Two levels are missing here, data and winreg. Checking later that data is absent shows that
  // reading did not even make the parent, and the mode checks cover both new folders.
  const std::string folder = temp_.dir() + "/data/winreg";
  use_store(folder);
  HKEY key = nullptr;
  EXPECT_EQ(open_status(HKEY_CURRENT_USER, "Software", KEY_READ), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(get(HKEY_CURRENT_USER, "v").status, ERROR_FILE_NOT_FOUND);
  char name[256];
  EXPECT_EQ(RegEnumKeyA(HKEY_CURRENT_USER, 0, name, sizeof name), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software"), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "", &key), ERROR_SUCCESS);  // opens the root, makes nothing
  RegCloseKey(key);
  EXPECT_FALSE(fs::exists(temp_.dir() + "/data"));

  key = create("Software\\Tavrin");
  ASSERT_NE(key, nullptr);
  RegCloseKey(key);
  EXPECT_EQ(mode_of(temp_.dir() + "/data"), 0700u);
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(mode_of(folder + "/registry.db"), 0600u);
  // What was made is there for the next process.
  winreg_test_reset();
  EXPECT_EQ(open_status(HKEY_CURRENT_USER, "Software\\Tavrin", KEY_READ), ERROR_SUCCESS);
}

// The store's parent is a regular file, so making the folder fails whatever rights the user
// running the test has. Changes report ERROR_ACCESS_DENIED, while reads treat the store as empty.
TEST_F(Store, AStoreThatCannotBeMade) {
  write_file(temp_.dir() + "/file", "not a folder");
  use_store(temp_.dir() + "/file/winreg");
  // Starts as a non-null handle, so the nullptr check below proves that the failed call cleared
  // it.
  HKEY key = HKEY_CURRENT_USER;
  EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software", &key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(set(HKEY_CURRENT_USER, "v", "x"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(open_status(HKEY_CURRENT_USER, "Software", KEY_READ), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(open_status(HKEY_CURRENT_USER, "", KEY_READ), ERROR_SUCCESS);
  // The root opens for reading even without a store, but asking for write access is refused at the
  // open, before any write is tried.
  EXPECT_EQ(open_status(HKEY_CURRENT_USER, "", KEY_ALL_ACCESS), ERROR_ACCESS_DENIED);
  EXPECT_EQ(get(HKEY_CURRENT_USER, "v").status, ERROR_FILE_NOT_FOUND);
}

TEST_F(Store, AFileThatIsNoStoreIsNeverChanged) {
  std::string foreign;
  {
    // A real database of another program.
    const std::string path = temp_.dir() + "/foreign.db";
    // The database is closed before its bytes are read, so the copy is complete. The file is then
    // removed because the folder must hold registry.db alone when entries are compared below.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE other(x); INSERT INTO other VALUES (1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    foreign = read_file(path);
    fs::remove(path);
  }
  // Three ways to be no store: bytes with no database header, a near miss that has SQLite's 15
  // letters but a 1 where the header's closing zero belongs, and a valid database with somebody
  // else's table.
  const std::vector<std::string> contents = {std::string(8192, 'g'), "SQLite format 3" + std::string(200, '\x01'),
                                             foreign};
  for (const std::string& content : contents) {
    const std::string file = temp_.dir() + "/registry.db";
    write_file(file, content);
    // The file was swapped underneath the library, so each round starts afresh and is judged on
    // its own content.
    winreg_test_reset();
    HKEY key = HKEY_CURRENT_USER;
    EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software", &key), ERROR_BADDB);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(open_status(HKEY_CURRENT_USER, "Software", KEY_READ), ERROR_BADDB);
    EXPECT_EQ(open_status(HKEY_CURRENT_USER, "", KEY_READ), ERROR_BADDB);
    EXPECT_EQ(set(HKEY_CURRENT_USER, "v", "x"), ERROR_BADDB);
    EXPECT_EQ(get(HKEY_CURRENT_USER, "v").status, ERROR_BADDB);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software"), ERROR_BADDB);
    char name[256];
    EXPECT_EQ(RegEnumKeyA(HKEY_CURRENT_USER, 0, name, sizeof name), ERROR_BADDB);
    LONG size = sizeof name;
    EXPECT_EQ(RegQueryValueA(HKEY_CURRENT_USER, nullptr, name, &size), ERROR_BADDB);
    EXPECT_TRUE(read_file(file) == content);  // not printed: it is large
    // A refused file must not gain companions either, such as a journal beside it.
    EXPECT_EQ(entries(temp_.dir()), std::set<std::string>{"registry.db"});
  }
}

// No winreg_test_reset appears in this test: the same process and the same open handle have to
// notice each change that the probe makes.
TEST_F(Store, EachCallSeesWhatOtherProcessesChanged) {
  const test_support::Environment env = {{"WINREG_HOME", temp_.dir()}};
  HKEY key = create("Shared");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(set(key, "v", "mine"), ERROR_SUCCESS);
  for (int again = 0; again < 3; ++again) EXPECT_EQ(get(key, "v").data, "mine");  // read until it is cached
  // Asks for the child before it exists, so a remembered miss would show up once the probe has
  // created it.
  EXPECT_EQ(open_status(HKEY_CURRENT_USER, "Shared\\Child", KEY_READ), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(run_probe({"set", "Shared", "v", "theirs"}, env), "status 0\n");
  EXPECT_EQ(get(key, "v").data, "theirs");
  EXPECT_EQ(run_probe({"create", "Shared\\Child"}, env), "status 0\n");
  EXPECT_EQ(open_status(HKEY_CURRENT_USER, "Shared\\Child", KEY_READ), ERROR_SUCCESS);
  char name[256];
  ASSERT_EQ(RegEnumKeyA(key, 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Child");
  EXPECT_EQ(run_probe({"get", "Shared", "v"}, env), "data theirs\nstatus 0\n");
  EXPECT_EQ(run_probe({"delete", "Shared\\Child"}, env), "status 0\n");
  EXPECT_EQ(run_probe({"delete", "Shared"}, env), "status 0\n");
  // The handle outlives its key. Using it gives ERROR_KEY_DELETED rather than
  // ERROR_FILE_NOT_FOUND, and it can still be closed.
  EXPECT_EQ(get(key, "v").status, ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Store, AWriteThatTheDiskRefusesLeavesTheStoreAsItWas) {
  const test_support::Environment env = {{"WINREG_HOME", temp_.dir()}};
  ASSERT_EQ(run_probe({"set", "Disk", "kept", "before"}, env), "status 0\n");
  // A file size limit makes every write past it fail, as a full disk does.
  test_support::ChildProcess child({probe(), "fill", "Disk", "big", "400000"},
                                  {.env = env, .before_exec = [] {
                                     ::signal(SIGXFSZ, SIG_IGN);
                                     // The limit is 65536 bytes and the value needs 400000, so the
                                     // write cannot fit. With SIGXFSZ ignored, the write returns
                                     // an error instead of killing the probe, and both settings
                                     // survive the exec.
                                     rlimit limit{64 * 1024, 64 * 1024};
                                     ::setrlimit(RLIMIT_FSIZE, &limit);
                                   }});
  std::string output = child.read_rest();
  EXPECT_NE(child.wait(), 0);
  // The exact status is left open; what counts is that the probe neither reports success nor exits
  // with 0.
  EXPECT_NE(output, "status 0\n");
  winreg_test_reset();
  HKEY key = nullptr;
  ASSERT_EQ(open(HKEY_CURRENT_USER, "Disk", KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(get(key, "kept").data, "before");
  EXPECT_EQ(get(key, "big").status, ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  // A later writer without the limit must succeed, so the failed write may leave no lock or damage
  // behind.
  EXPECT_EQ(run_probe({"set", "Disk", "after", "x"}, env), "status 0\n");
}

// Each function has its own count. Of the four writes only the third fails, and the failure set
// for RegOpenKeyExA stays pending meanwhile until the first open uses it up.
TEST_F(Store, TheSeamFailsTheChosenCallOnly) {
  HKEY key = create("Seam");
  winreg_test_fail_call("RegSetValueExA", 3, ERROR_WRITE_FAULT);
  winreg_test_fail_call("RegOpenKeyExA", 1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(set(key, "a", "1"), ERROR_SUCCESS);
  EXPECT_EQ(set(key, "b", "2"), ERROR_SUCCESS);
  EXPECT_EQ(set(key, "c", "3"), ERROR_WRITE_FAULT);
  EXPECT_EQ(set(key, "d", "4"), ERROR_SUCCESS);
  EXPECT_EQ(get(key, "c").status, ERROR_FILE_NOT_FOUND);  // the failed call did nothing
  HKEY opened = HKEY_CURRENT_USER;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Seam", 0, KEY_READ, &opened), ERROR_ACCESS_DENIED);
  EXPECT_EQ(opened, nullptr);
  EXPECT_EQ(open_status(HKEY_CURRENT_USER, "Seam", KEY_READ), ERROR_SUCCESS);
  // A reset forgets what was scheduled.
  winreg_test_fail_call("RegCloseKey", 1, ERROR_INVALID_HANDLE);
  winreg_test_reset();
  // Closing the predefined root succeeds by itself, so ERROR_INVALID_HANDLE here would mean that
  // the scheduled failure had survived the reset.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

// An entry reads function:call:status, with commas between entries. The probe's set command makes
// one RegCreateKeyA call, so the entry for call 2 never fires, and its first write gives 112.
TEST_F(Store, TheSeamFromTheEnvironment) {
  const auto with_failures = [&](const char* failures) {
    return test_support::Environment{{"WINREG_HOME", temp_.dir()}, {"WINREG_FAIL", failures}};
  };
  EXPECT_EQ(run_probe({"set", "Env", "v", "x"}, with_failures("RegCreateKeyA:2:5,RegSetValueExA:1:112")),
            "status 112\n");
  // Status 2 is ERROR_FILE_NOT_FOUND: the write that failed in the previous process left no value.
  EXPECT_EQ(run_probe({"get", "Env", "v"}, {{"WINREG_HOME", temp_.dir()}}), "status 2\n");
  // A malformed entry is passed over and does not disable the one after it.
  EXPECT_EQ(run_probe({"set", "Env", "v", "x"}, with_failures("bad,RegSetValueExA:1:8")), "status 8\n");
  // Calls are counted per process. This probe writes once, so call 2 never comes, whatever earlier
  // probes did.
  EXPECT_EQ(run_probe({"set", "Env", "v", "x"}, with_failures("RegSetValueExA:2:8")), "status 0\n");
}

}  // namespace
