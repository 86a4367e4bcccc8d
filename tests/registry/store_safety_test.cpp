// The store under what happens to it from outside a call: a crash that
// leaves its log behind, readers that may not write it, files removed or
// replaced under a running process, forked children, files that belong to
// someone else or are no store, leftovers of an interrupted first run, and
// the space of deleted data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>
#include <winreg_test.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe.h"
#include "registry_helpers.h"
#include "store_files.h"
#include "support/child_process.h"
#include "support/temp_registry.h"

namespace {

using namespace registry_test;
using test_support::ChildProcess;
namespace fs = std::filesystem;

using test_support::kNobody;

void write_file(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The store, its log and the log's index, as SQLite names them.
std::vector<std::string> store_files(const std::string& folder) {
  const std::string file = folder + "/registry.db";
  return {file, file + "-wal", file + "-shm"};
}

std::string run_at(const std::string& home, const std::vector<std::string>& args, bool nobody = false) {
  return run_probe(args, {{"WINREG_HOME", home}}, nobody);
}

// A folder of the unprivileged user's, as only root can make one.
void make_nobodys_folder(const std::string& path) {
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  ASSERT_TRUE(test_support::hand_over(path, kNobody));
}

// Points this process's registry at `folder`, every handle forgotten.
void use_store(const std::string& folder) {
  ::setenv("WINREG_HOME", folder.c_str(), 1);
  winreg_test_reset();
}

// A probe session: one process that runs command after command, so that a
// test can change the store between two calls of the same process.
class Session {
 public:
  Session(const std::string& home, bool nobody) {
    ::signal(SIGPIPE, SIG_IGN);  // a session that died shows as a missing answer, not our end
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const int commands = ends[0];
    input_ = ends[1];
    std::vector<std::string> argv = {probe(), "session"};
    if (nobody) argv = test_support::as_nobody(argv);
    child_ = std::make_unique<ChildProcess>(
        argv, test_support::ChildOptions{.env = {{"WINREG_HOME", home}},
                                         .before_exec = [commands] { ::dup2(commands, STDIN_FILENO); }});
    ::close(commands);
  }
  ~Session() {
    ::close(input_);
    child_->wait(10);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one command; everything it printed, up to its status line.
  std::string call(const std::string& command) {
    const std::string line = command + "\n";
    if (::write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "(session gone)";
    std::string out;
    for (std::string got; child_->read_line(got);) {
      out += got + "\n";
      if (got.rfind("status ", 0) == 0) break;
    }
    return out;
  }

 private:
  std::unique_ptr<ChildProcess> child_;
  int input_ = -1;
};

class StoreSafety : public ::testing::Test {
 protected:
  // Below a folder that the unprivileged user may enter.
  std::string folder(const std::string& name) {
    ::chmod(temp_.dir().c_str(), 0755);
    return temp_.dir() + "/" + name;
  }

  test_support::TempRegistry temp_;
};

bool root() { return ::geteuid() == 0; }

// A crash leaves the log and its index beside the file; one who then
// removes the file alone to start afresh must get a sound new store, not
// the old log played into it. A cleanly closed store keeps them too.
TEST_F(StoreSafety, ANewStoreBesideTheLogOfARemovedOneIsSound) {
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "after a killed writer" : "after a clean end");
    const std::string home = folder(killed ? "killed" : "closed");
    if (killed) {
      ChildProcess writer({probe(), "write-many", "Old", "v", "1000000"}, {.env = {{"WINREG_HOME", home}}});
      std::string line;
      for (int i = 0; i < 300 && writer.read_line(line); ++i) {
      }
      writer.kill_now();
      EXPECT_EQ(writer.wait(), 128 + SIGKILL);
      EXPECT_TRUE(fs::exists(home + "/registry.db-wal"));
    } else {
      const std::string out = run_at(home, {"write-many", "Old", "v", "300"});
      ASSERT_TRUE(out.ends_with("ack 299\nstatus 0\n"));
    }
    fs::remove(home + "/registry.db");

    EXPECT_EQ(run_at(home, {"set", "New", "v", "fresh"}), "status 0\n");
    EXPECT_EQ(run_at(home, {"fill", "New", "big", "100000"}), "status 0\n");
    EXPECT_EQ(run_at(home, {"get", "New", "v"}), "data fresh\nstatus 0\n");
    EXPECT_EQ(run_at(home, {"length", "New", "big"}), "length 100000\nstatus 0\n");
    EXPECT_EQ(run_at(home, {"count", "Old"}), "status 2\n");
    EXPECT_EQ(integrity(home + "/registry.db"), "ok");
  }
}

// A reader that may not write the store (its folder read-only, or the files
// read-only while it starts) still sees each commit of a writer on its next
// call, small or one that grows the file.
TEST_F(StoreSafety, AReaderThatMayOnlyReadSeesEveryCommit) {
  if (!root()) GTEST_SKIP() << "needs root to run the probes as an unprivileged user";
  for (const bool folder_read_only : {true, false}) {
    SCOPED_TRACE(folder_read_only ? "folder 0500" : "files 0400 while the reader starts");
    const std::string home = folder(folder_read_only ? "folder" : "files");
    make_nobodys_folder(home);
    ASSERT_EQ(run_at(home, {"set", "Watched", "n", "v0"}, true), "status 0\n");
    const auto set_files_mode = [&](mode_t mode) {
      for (const std::string& file : store_files(home)) {
        if (fs::exists(file)) {
          ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        }
      }
    };
    if (folder_read_only) {
      ASSERT_EQ(::chmod(home.c_str(), 0500), 0);
    } else {
      set_files_mode(0400);
    }
    Session reader(home, true);
    EXPECT_EQ(reader.call("get Watched n"), "data v0\nstatus 0\n");
    EXPECT_EQ(reader.call("length Watched big"), "status 2\n");
    if (!folder_read_only) set_files_mode(0600);

    struct Step {
      std::vector<std::string> write;
      std::string n;
      std::string big;
    };
    const std::vector<Step> steps = {
        {{"set", "Watched", "n", "v1"}, "v1", "status 2\n"},
        {{"fill", "Watched", "big", "1048576"}, "v1", "length 1048576\nstatus 0\n"},
        {{"set", "Watched", "n", "v2"}, "v2", "length 1048576\nstatus 0\n"},
        {{"fill", "Watched", "big", "3145728"}, "v2", "length 3145728\nstatus 0\n"},
        {{"set", "Watched", "n", "v3"}, "v3", "length 3145728\nstatus 0\n"},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.write[0] + " " + step.write[3]);
      EXPECT_EQ(run_at(home, step.write, true), "status 0\n");
      EXPECT_EQ(reader.call("get Watched n"), "data " + step.n + "\nstatus 0\n");
      EXPECT_EQ(reader.call("length Watched big"), step.big);
    }
    EXPECT_EQ(run_at(home, {"get", "Watched", "n"}, true), "data v3\nstatus 0\n");
    EXPECT_EQ(integrity(home + "/registry.db"), "ok");
  }
}

// A running process whose store is removed or replaced under it: a write
// it is told succeeded is in the store at the path afterwards, or the write
// fails. Its handles of keys that are gone stay gone. A store replaced by
// hand comes with its log files: SQLite pairs a database with the log at
// its path, so a file moved in alone would meet the old store's log.
TEST_F(StoreSafety, AWriteAfterTheStoreIsRemovedOrReplacedIsKeptOrRefused) {
  enum class Change { remove_file, remove_all, replace };
  const std::vector<std::pair<const char*, Change>> cases = {
      {"registry.db removed", Change::remove_file},
      {"registry.db, -wal and -shm removed", Change::remove_all},
      {"registry.db replaced by another store", Change::replace},
  };
  int number = 0;
  for (const auto& [what, change] : cases) {
    SCOPED_TRACE(what);
    const std::string home = folder("store" + std::to_string(number));
    const std::string other = folder("other" + std::to_string(number++));
    Session session(home, false);
    EXPECT_EQ(session.call("hold Session\\Key"), "status 0\n");
    EXPECT_EQ(session.call("put v before"), "status 0\n");
    EXPECT_EQ(session.call("set Session\\Other v before"), "status 0\n");

    if (change == Change::replace) {
      // Keys of its own, so that ids of the first store name other keys here.
      for (const char* path : {"Elsewhere\\A", "Elsewhere\\B", "Elsewhere\\C\\D", "Session"})
        ASSERT_EQ(run_at(other, {"set", path, "x", "theirs"}), "status 0\n");
      for (const char* file : {"/registry.db-wal", "/registry.db-shm", "/registry.db"})
        fs::rename(other + file, home + file);
    } else {
      for (const std::string& file : store_files(home))
        if (change == Change::remove_all || file.ends_with(".db")) fs::remove(file);
    }

    const std::string held = session.call("put v after");
    if (change == Change::replace) {
      if (held == "status 0\n") {
        EXPECT_EQ(run_at(home, {"get", "Session\\Key", "v"}), "data after\nstatus 0\n");
      }
    } else {
      EXPECT_EQ(held, "status 1018\n");
    }
    const std::string again = session.call("set Session\\Key v again");
    ASSERT_TRUE(again.starts_with("status ")) << again;
    if (again == "status 0\n") {
      EXPECT_EQ(run_at(home, {"get", "Session\\Key", "v"}), "data again\nstatus 0\n");
    }
    // A key made again under the name is another key.
    if (change != Change::replace) {
      EXPECT_EQ(session.call("put v later"), "status 1018\n");
    }
    if (change == Change::replace) {
      EXPECT_EQ(run_at(home, {"get", "Elsewhere\\A", "x"}), "data theirs\nstatus 0\n");
    }
    if (fs::exists(home + "/registry.db")) {
      EXPECT_EQ(integrity(home + "/registry.db"), "ok");
    }
  }
}

// A process that used the store forks writers and ends at once: every
// write a child was told succeeded is in the store.
TEST_F(StoreSafety, ChildrenForkedByAProcessThatUsedTheStoreLoseNoWrite) {
  // Many children, so that some end while others still write.
  constexpr int kChildren = 16;
  constexpr int kEach = 150;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const std::string home = folder("fork" + std::to_string(round));
    ChildProcess parent({probe(), "fork-writers", "Forked", std::to_string(kChildren), std::to_string(kEach)},
                        {.env = {{"WINREG_HOME", home}}});
    std::istringstream output(parent.read_rest());  // to the end of the last child's output
    EXPECT_EQ(parent.wait(), 0);
    std::vector<std::string> acknowledged;
    for (std::string word, child, index; output >> word;) {
      if (word == "ack" && output >> child >> index) acknowledged.push_back("c" + child + "_" + index);
    }
    EXPECT_FALSE(acknowledged.empty());

    use_store(home);
    HKEY key = nullptr;
    ASSERT_EQ(open(HKEY_CURRENT_USER, "Forked", KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(get(key, "parent").data, "parent");
    std::size_t lost = 0;
    for (const std::string& name : acknowledged) lost += get(key, name.c_str()).data != name;
    EXPECT_EQ(lost, 0u) << "of " << acknowledged.size() << " acknowledged";
    RegCloseKey(key);
    winreg_test_reset();
    EXPECT_EQ(integrity(home + "/registry.db"), "ok");
  }
}

// The probe runs that need the store, each as the unprivileged user; what
// each prints on the store made by own_store() below.
struct ProbeCall {
  std::vector<std::string> args;
  std::string answer;  // on a store the user may use
};

const std::vector<ProbeCall> kProbeCalls = {
    {{"open", "Own\\Sub", "0x19"}, "status 0\n"},
    {{"get", "", "v"}, "data top\nstatus 0\n"},
    {{"count", ""}, "count 1\nstatus 0\n"},
    {{"create", "New"}, "status 0\n"},
    {{"set", "", "w", "x"}, "status 0\n"},
    {{"delete", "Own\\Sub"}, "status 0\n"},
};

// A store of the unprivileged user's in a folder of theirs: a value on the
// root, and a key with a sub-key.
void own_store(const std::string& home) {
  make_nobodys_folder(home);
  ASSERT_EQ(run_at(home, {"set", "", "v", "top"}, true), "status 0\n");
  ASSERT_EQ(run_at(home, {"create", "Own\\Sub"}, true), "status 0\n");
}

// A store of root's that others may read but not write.
void roots_store(const std::string& home) {
  ASSERT_EQ(run_at(home, {"set", "", "v", "top"}), "status 0\n");
  ASSERT_EQ(::chmod(home.c_str(), 0755), 0);
  for (const std::string& file : store_files(home)) {
    if (fs::exists(file)) {
      ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    }
  }
}

// A store is used only when its folder and file belong to the user and no
// one else may write them, a link judged by what it points to. Any other is
// not used and not changed.
TEST_F(StoreSafety, AStoreThatIsNotTheUsersOwnIsNeitherUsedNorChanged) {
  if (!root()) GTEST_SKIP() << "needs root to hand stores to users";
  struct Case {
    const char* what;
    // Lays out the store below `base`; returns WINREG_HOME.
    std::function<std::string(const std::string& base)> prepare;
  };
  const auto own_with = [](const char* path, uid_t owner, mode_t mode) {
    return [=](const std::string& base) {
      own_store(base + "/store");
      const std::string target = base + "/store" + path;
      EXPECT_EQ(::chown(target.c_str(), owner, owner), 0);
      EXPECT_EQ(::chmod(target.c_str(), mode), 0);
      return base + "/store";
    };
  };
  const std::vector<Case> cases = {
      {"folder of root's", own_with("", 0, 0755)},
      {"folder 0770", own_with("", kNobody, 0770)},
      {"folder 0777", own_with("", kNobody, 0777)},
      {"folder 1777", own_with("", kNobody, 01777)},
      {"file of root's", own_with("/registry.db", 0, 0644)},
      {"file 0660", own_with("/registry.db", kNobody, 0660)},
      {"file 0666", own_with("/registry.db", kNobody, 0666)},
      {"WINREG_HOME a link to root's folder",
       [](const std::string& base) {
         roots_store(base + "/theirs");
         fs::create_symlink(base + "/theirs", base + "/link");
         return base + "/link";
       }},
      {"registry.db a link to root's file",
       [](const std::string& base) {
         own_store(base + "/store");
         for (const std::string& file : store_files(base + "/store")) fs::remove(file);
         roots_store(base + "/theirs");
         fs::create_symlink(base + "/theirs/registry.db", base + "/store/registry.db");
         return base + "/store";
       }},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string base = folder("case" + std::to_string(number++));
    ASSERT_EQ(::mkdir(base.c_str(), 0755), 0);
    const std::string home = c.prepare(base);
    std::vector<std::string> watched = {base};
    for (const auto& entry : fs::directory_iterator(base))
      if (entry.is_directory() && !entry.is_symlink()) watched.push_back(entry.path().string());
    std::vector<std::map<std::string, Entry>> before;
    for (const std::string& path : watched) before.push_back(snapshot(path));

    for (const ProbeCall& call : kProbeCalls) {
      SCOPED_TRACE(call.args[0] + " " + call.args[1]);
      EXPECT_EQ(run_at(home, call.args, true), "status 1011\n");
    }
    for (std::size_t i = 0; i < watched.size(); ++i) EXPECT_TRUE(snapshot(watched[i]) == before[i]) << watched[i];
  }
}

TEST_F(StoreSafety, LinksToTheUsersOwnFolderOrFileAreFollowed) {
  if (!root()) GTEST_SKIP() << "needs root to hand stores to users";
  const std::string folder_link = folder("folder-link");
  own_store(folder("real-folder"));
  fs::create_symlink(folder("real-folder"), folder_link);
  const std::string file_link = folder("file-link");
  own_store(folder("real-file"));
  make_nobodys_folder(file_link);
  fs::create_symlink(folder("real-file") + "/registry.db", file_link + "/registry.db");
  for (const std::string& home : {folder_link, file_link}) {
    SCOPED_TRACE(home);
    for (const ProbeCall& call : kProbeCalls) {
      SCOPED_TRACE(call.args[0] + " " + call.args[1]);
      EXPECT_EQ(run_at(home, call.args, true), call.answer);
    }
  }
}

// Every call that needs the store, made in this process.
struct StoreCall {
  const char* what;
  std::function<LONG()> run;
};

const std::vector<StoreCall> kStoreCalls = {
    {"RegOpenKeyExA of a sub-key", [] { return open_status(HKEY_CURRENT_USER, "Own\\Sub", KEY_READ); }},
    {"RegCreateKeyA",
     [] {
       HKEY key = nullptr;
       const LONG status = RegCreateKeyA(HKEY_CURRENT_USER, "New", &key);
       if (key != nullptr) RegCloseKey(key);
       return status;
     }},
    {"RegQueryValueExA", [] { return get(HKEY_CURRENT_USER, "v").status; }},
    {"RegSetValueExA", [] { return set(HKEY_CURRENT_USER, "w", "x"); }},
    {"RegDeleteKeyA", [] { return RegDeleteKeyA(HKEY_CURRENT_USER, "Own\\Sub"); }},
    {"RegEnumKeyA",
     [] {
       char name[256];
       return RegEnumKeyA(HKEY_CURRENT_USER, 0, name, sizeof name);
     }},
    {"RegEnumValueA",
     [] {
       char name[256];
       DWORD length = sizeof name;
       return RegEnumValueA(HKEY_CURRENT_USER, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
     }},
};

void expect_every_call(LONG status) {
  for (const StoreCall& call : kStoreCalls) {
    SCOPED_TRACE(call.what);
    EXPECT_EQ(call.run(), status);
  }
}

// Root is no exception: a store of another user's is not root's to use.
TEST_F(StoreSafety, RootRefusesAStoreOfAnotherUsersToo) {
  if (!root()) GTEST_SKIP() << "needs root to make a store of another user's";
  const std::string home = folder("theirs");
  own_store(home);
  const auto before = snapshot(home);
  use_store(home);
  expect_every_call(ERROR_CANTOPEN);
  winreg_test_reset();
  EXPECT_TRUE(snapshot(home) == before);
}

// An empty file is not a store to be made in place: it is refused as a
// damaged one, and left as it is.
TEST_F(StoreSafety, AnEmptyFileIsNoStore) {
  struct Case {
    const char* what;
    uid_t target_owner;  // of the empty file a link points to; -1: no link
    mode_t mode;
    LONG status;
  };
  const std::vector<Case> cases = {
      {"an empty registry.db", static_cast<uid_t>(-1), 0600, ERROR_BADDB},
      {"a link to an empty file of the user's", ::geteuid(), 0600, ERROR_BADDB},
      {"a link to an empty file of another user's", kNobody, 0666, ERROR_CANTOPEN},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.target_owner == kNobody && !root()) continue;
    const std::string home = folder("empty" + std::to_string(number));
    const std::string elsewhere = folder("target" + std::to_string(number++));
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
    const bool link = c.target_owner != static_cast<uid_t>(-1);
    const std::string empty = link ? elsewhere + "/empty" : home + "/registry.db";
    write_file(empty, "");
    ASSERT_EQ(::chmod(empty.c_str(), c.mode), 0);
    if (link) {
      ASSERT_EQ(::chown(empty.c_str(), c.target_owner, c.target_owner), 0);
      fs::create_symlink(empty, home + "/registry.db");
    }
    const auto home_before = snapshot(home);
    const auto elsewhere_before = snapshot(elsewhere);
    use_store(home);
    expect_every_call(c.status);
    winreg_test_reset();
    EXPECT_TRUE(snapshot(home) == home_before);
    EXPECT_TRUE(snapshot(elsewhere) == elsewhere_before);
  }
}

// A process killed while making the store leaves its temporary files; the
// next one to make the store removes those whose maker has ended, and no
// other's.
TEST_F(StoreSafety, MakingAStoreRemovesTheLeftoversOfMakersThatAreGone) {
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const pid_t alive = ::fork();
  ASSERT_GE(alive, 0);
  if (alive == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string home = folder("leftovers");
  ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
  const std::string gone_name = "registry.db.new-" + std::to_string(gone);
  const std::string alive_name = "registry.db.new-" + std::to_string(alive);
  const std::vector<std::string> suffixes = {"", "-wal", "-shm", "-journal"};
  for (const std::string& suffix : suffixes) {
    write_file(home + "/" + gone_name + suffix, "partial");
    write_file(home + "/" + alive_name + suffix, "partial");
  }

  use_store(home);
  HKEY key = create("Fresh");
  EXPECT_NE(key, nullptr);
  RegCloseKey(key);
  ::kill(alive, SIGKILL);
  ::waitpid(alive, nullptr, 0);

  const std::set<std::string> names = test_support::entries(home);
  EXPECT_TRUE(names.contains("registry.db"));
  for (const std::string& suffix : suffixes) {
    EXPECT_FALSE(names.contains(gone_name + suffix)) << gone_name + suffix;
    EXPECT_EQ(test_support::read_file(home + "/" + alive_name + suffix), "partial") << alive_name + suffix;
  }
}

// The largest value written and its key deleted: the store shrinks back to
// what it holds once the writer has ended.
TEST_F(StoreSafety, TheSpaceOfDeletedDataIsGivenBack) {
  const std::string home = temp_.dir();
  EXPECT_EQ(run_at(home, {"fill", "Big", "v", std::to_string(64 << 20)}), "status 0\n");
  EXPECT_EQ(run_at(home, {"delete", "Big"}), "status 0\n");
  EXPECT_LT(fs::file_size(home + "/registry.db"), std::uintmax_t{1} << 20);
  if (fs::exists(home + "/registry.db-wal")) {
    EXPECT_LT(fs::file_size(home + "/registry.db-wal"), std::uintmax_t{8} << 20);
  }
  EXPECT_EQ(integrity(home + "/registry.db"), "ok");
}

}  // namespace
