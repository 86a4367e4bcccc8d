// The desktop dialog under a virtual X display: each box of a run comes up
// as a window titled "Stop", holds the run until it is dismissed, and
// dismissing it (Enter, or Escape) lets the run go on to the next.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/temp_registry.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;

bool on_path(const std::string& program) {
  std::istringstream folders(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A virtual X server on a display number of its own choosing.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& log) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    server_ = std::make_unique<test_support::ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"},
        test_support::ChildOptions{.log = log, .fd3 = fds[1]});
    close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (server_) {
      server_->send_signal(SIGTERM);
      server_->wait(10);
    }
  }
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<test_support::ChildProcess> server_;
  std::string name_;
};

TEST(DesktopDialog, EachBoxIsAStopWindowThatHoldsTheRunUntilDismissed) {
  ASSERT_TRUE(on_path("Xvfb") && on_path("xdotool")) << "install xvfb and xdotool (scripts/install-deps.sh test)";
  test_support::TempRegistry registry;
  const fs::path dir = registry.dir();
  const VirtualDisplay display((dir / "xvfb.log").string());
  ASSERT_FALSE(display.name().empty()) << read_file(dir / "xvfb.log");

  const test_support::Environment desktop = {{"DISPLAY", display.name()}, {"WAYLAND_DISPLAY", std::nullopt}};
  auto env = desktop;
  env["WINREG_HOME"] = dir.string();
  env["NO_AT_BRIDGE"] = "1";  // no accessibility bus to wait for
  // GTK keeps its caches until the process ends; LeakSanitizer would call
  // them leaks.
  env["ASAN_OPTIONS"] = "detect_leaks=0";
  test_support::ChildProcess program({QUELVAR_PROGRAM}, {.env = env, .log = (dir / "program.log").string()});

  const auto xdotool = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    return test_support::run_child(arguments, "", {.env = desktop}, 30);
  };
  for (int box = 1; box <= 9; ++box) {
    const test_support::ChildRun found = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Stop$"});
    ASSERT_EQ(found.exit_code, 0) << "box " << box << " did not come up: " << read_file(dir / "program.log");
    const std::string window = found.out.substr(0, found.out.find('\n'));
    if (box == 1) {
      // Modal: the run waits while the box is up.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_TRUE(program.running()) << "the run went on without waiting";
    }
    ASSERT_EQ(xdotool({"windowfocus", "--sync", window, "key", box == 4 ? "Escape" : "Return"}).exit_code, 0);
    // The window is destroyed once dismissed; only then is the next one up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (xdotool({"getwindowname", window}).exit_code == 0) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "box " << box << " stayed up";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  EXPECT_EQ(program.wait(30), 0) << read_file(dir / "program.log");
  // Nothing went to the terminal: every box was a dialog.
  EXPECT_EQ(read_file(dir / "program.log").find("+- Stop"), std::string::npos);
}

}  // namespace
