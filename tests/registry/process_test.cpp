// Whole processes on one store: writers killed mid-call, writers at once,
// and users who may only read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>
#include <winreg_test.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "probe.h"
#include "registry_helpers.h"
#include "store_files.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/temp_registry.h"

namespace {

using namespace registry_test;
using test_support::ChildProcess;
using test_support::entries;
using test_support::read_file;
namespace fs = std::filesystem;

// The store is a folder that does not exist yet when a test begins. SetUp points this process at
// it through WINREG_HOME, and env() hands the same path to the probe processes, so both sides work
// on one store. The reset follows the new setting, so that a store opened under an earlier one is
// not kept.
class Processes : public ::testing::Test {
 protected:
  test_support::Environment env() const { return {{"WINREG_HOME", store()}}; }
  std::string store() const { return temp_.dir() + "/store"; }
  void SetUp() override {
    ::setenv("WINREG_HOME", store().c_str(), 1);
    winreg_test_reset();
  }

  test_support::TempRegistry temp_;
};

TEST_F(Processes, AKilledWriterLosesNothingItAcknowledged) {
  // A fixed seed gives the same waits on every run, though the exact instant of each kill still
  // depends on timing.
  std::mt19937 random(20261221);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    // Each round writes under its own prefix into the same key, so a value left by an earlier
    // round cannot pass for one of this round.
    const std::string prefix = "r" + std::to_string(round) + "_";
    ChildProcess writer({probe(), "write-many", "Killed", prefix, "1000000"}, {.env = env()});
    // Let it write a while, then kill it at some instant within a call.
    int wait_for = std::uniform_int_distribution<int>(1, 150)(random);
    std::string line;
    long acknowledged = -1;
    // Each line holds "ack " and a number, so the number starts at character 4: "ack 12" gives 12.
    for (int i = 0; i < wait_for && writer.read_line(line); ++i) acknowledged = std::stol(line.substr(4));
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    writer.kill_now();
    // Lines written before the kill may still be in the pipe. They count as acknowledged too, so
    // they are read before the store is checked.
    while (writer.read_line(line))
      if (line.rfind("ack ", 0) == 0) acknowledged = std::stol(line.substr(4));
    // Shows that the writer was really killed and had not ended by itself; its count of 1000000 is
    // there to keep it busy.
    EXPECT_EQ(writer.wait(), 128 + SIGKILL);

    // Closes the store in this process, so the checks below open what the killed writer left on
    // disk.
    winreg_test_reset();
    EXPECT_EQ(integrity(store() + "/registry.db"), "ok");
    HKEY key = nullptr;
    ASSERT_EQ(open(HKEY_CURRENT_USER, "Killed", KEY_READ, &key), ERROR_SUCCESS);
    // Each value's data equals its name, so a lost or mixed-up write shows at once.
    for (long i = 0; i <= acknowledged; ++i) {
      const std::string name = prefix + std::to_string(i);
      ASSERT_EQ(get(key, name.c_str()).data, name);
    }
    // The call that was cut short wrote all of its value or none of it.
    const std::string next = prefix + std::to_string(acknowledged + 1);
    Read cut = get(key, next.c_str());
    if (cut.status == ERROR_SUCCESS) {
      EXPECT_EQ(cut.data, next);
    } else {
      EXPECT_EQ(cut.status, ERROR_FILE_NOT_FOUND);
    }
    RegCloseKey(key);
  }
}

TEST_F(Processes, WritersAtOnceAllGetThrough) {
  constexpr int kWriters = 4;
  constexpr int kEach = 150;
  // They also race to make the store, which does not exist yet.
  std::vector<std::unique_ptr<ChildProcess>> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{probe(), "write-many", "Shared", "w" + std::to_string(w) + "_",
                                 std::to_string(kEach)},
        test_support::ChildOptions{.env = env()}));
  for (auto& writer : writers) {
    std::string output = writer->read_rest();
    // Shows at most the last 200 characters on failure. The length is tested first because the
    // subtraction is unsigned and would wrap for shorter output.
    EXPECT_EQ(writer->wait(), 0) << output.substr(output.size() > 200 ? output.size() - 200 : 0);
  }
  HKEY key = nullptr;
  ASSERT_EQ(open(HKEY_CURRENT_USER, "Shared", KEY_READ, &key), ERROR_SUCCESS);
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kEach; ++i) {
      const std::string name = "w" + std::to_string(w) + "_" + std::to_string(i);
      ASSERT_EQ(get(key, name.c_str()).data, name);
    }
  }
  // A new process must count 4 * 150 = 600 values, which also rules out extra ones that the loop
  // above would not notice.
  EXPECT_EQ(run_probe({"count", "Shared"}, env()), "count " + std::to_string(kWriters * kEach) + "\nstatus 0\n");
  RegCloseKey(key);
}

TEST_F(Processes, AWriterWaitsForAnotherInsteadOfFailing) {
  HKEY key = create("Busy");
  ASSERT_NE(key, nullptr);
  RegCloseKey(key);
  winreg_test_reset();
  // Another connection holds the write lock for a while.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((store() + "/registry.db").c_str(), &db), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
  // write.
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ChildProcess writer({probe(), "set", "Busy", "v", "waited"}, {.env = env()});
  // Gives the probe time to start and run into the lock, which is released only afterwards.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(writer.read_rest(), "status 0\n");
  EXPECT_EQ(writer.wait(), 0);
  HKEY busy = nullptr;
  ASSERT_EQ(open(HKEY_CURRENT_USER, "Busy", KEY_READ, &busy), ERROR_SUCCESS);
  EXPECT_EQ(get(busy, "v").data, "waited");
  RegCloseKey(busy);
}

TEST_F(Processes, ReadersSeeEveryCommitInOrder) {
  HKEY key = create("Watched");
  // The value must exist before the readers start. Four digits with leading zeros make text order
  // agree with number order.
  ASSERT_EQ(set(key, "n", "0000"), ERROR_SUCCESS);
  std::vector<std::unique_ptr<ChildProcess>> readers;
  for (int r = 0; r < 3; ++r)
    readers.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{probe(), "watch", "Watched", "n", "0400"}, test_support::ChildOptions{.env = env()}));
  for (int i = 1; i <= 400; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", i);
    ASSERT_EQ(set(key, "n", number), ERROR_SUCCESS);
    // Eight times during the run another value is written, so the readers also meet commits that
    // leave "n" unchanged.
    if (i % 50 == 0) {
      ASSERT_EQ(set(key, "other", number), ERROR_SUCCESS);
    }
  }
  for (auto& reader : readers) {
    EXPECT_EQ(reader->read_rest(), "status 0\n");
    EXPECT_EQ(reader->wait(), 0);
  }
  RegCloseKey(key);
}

// A run of the probe and what it must print.
struct ProbeCase {
  std::vector<std::string> args;
  std::string output;
};

void expect_as_nobody(const std::vector<ProbeCase>& cases, const test_support::Environment& env) {
  for (const ProbeCase& c : cases) {
    // Uses the first two arguments, so every case needs at least two.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    EXPECT_EQ(run_probe(c.args, env, true), c.output);
  }
}

TEST_F(Processes, AStoreTheUserMayNotMake) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the probe as an unprivileged user";
  // Folders of root's that another user may enter but not change: the
  // store's own folder, which is not theirs to use, and a parent of a store
  // folder still to be made.
  ASSERT_EQ(::chmod(temp_.dir().c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(store().c_str(), 0755), 0);
  expect_as_nobody(
      {
          {{"open", "Software", "0x19"}, "status 1011\n"},
          {{"create", "Software"}, "status 1011\n"},
          {{"set", "", "v", "x"}, "status 1011\n"},
          {{"delete", "Software"}, "status 1011\n"},
      },
      env());
  expect_as_nobody(
      {
          {{"open", "", "0x19"}, "status 0\n"},
          {{"open", "", "0xF003F"}, "status 5\n"},
          {{"open", "Software", "0x19"}, "status 2\n"},
          {{"create", "Software"}, "status 5\n"},
          {{"set", "", "v", "x"}, "status 5\n"},
          {{"delete", "Software"}, "status 2\n"},
      },
      {{"WINREG_HOME", store() + "/below"}});
  EXPECT_TRUE(fs::is_empty(store()));
}

TEST_F(Processes, AStoreTheUserMayOnlyRead) {
  // Root ignores file modes, so the probe runs as another user, which only
  // root can hand the store to.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the store to an unprivileged user";
  HKEY key = create("Software\\Tavrin");
  ASSERT_EQ(set(key, "Label", "kept"), ERROR_SUCCESS);
  RegCloseKey(key);
  winreg_test_reset();
  const std::string file = store() + "/registry.db";
  ASSERT_EQ(::chmod(temp_.dir().c_str(), 0755), 0);
  // The store is theirs, but neither its folder nor its files may be written.
  ASSERT_TRUE(test_support::hand_over(store(), test_support::kNobody));

  const std::vector<ProbeCase> cases = {
      {{"get", "Software\\Tavrin", "label"}, "data kept\nstatus 0\n"},
      {{"open", "Software\\Tavrin", "0x19"}, "status 0\n"},
      {{"open", "Software\\Tavrin", "0x3F"}, "status 5\n"},
      {{"open", "Software\\Missing", "0x3F"}, "status 2\n"},
      {{"create", "Software\\Tavrin"}, "status 0\n"},  // there already: opened for reading
      {{"create", "Software\\New"}, "status 5\n"},
      {{"set", "Software\\Tavrin", "Label", "changed"}, "status 5\n"},
      {{"delete", "Software\\Tavrin"}, "status 5\n"},
      {{"delete", "Software\\Missing"}, "status 2\n"},
  };
  // The folder and the files read-only, then the files alone (the file with
  // its log and the log's index, when they are there).
  for (auto folder_mode : {0500, 0700}) {
    SCOPED_TRACE(folder_mode);
    ASSERT_EQ(::chmod(store().c_str(), static_cast<mode_t>(folder_mode)), 0);
    const std::set<std::string> names = entries(store());
    for (const std::string& name : names) {
      ASSERT_EQ(::chmod((store() + "/" + name).c_str(), 0400), 0);
    }
    const std::string before = read_file(file);
    const std::string log_before = read_file(file + "-wal");
    expect_as_nobody(cases, env());
    EXPECT_TRUE(read_file(file) == before);
    EXPECT_TRUE(read_file(file + "-wal") == log_before);
    EXPECT_EQ(entries(store()), names);
  }
}

}  // namespace
