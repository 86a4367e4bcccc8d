// Runs other programs for the tests that need whole processes: to their end
// with input and a time limit, or in the background, read line by line and
// killed at any moment. Arguments go to the program as they are, never
// through a shell, so quotes or spaces in a path or argument are safe.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// Changes to the inherited environment: a name with a value sets it, a
// name with nullopt removes it.
using Environment = std::map<std::string, std::optional<std::string>>;

// Every member has an initializer, so that a caller names only what it
// sets: {.env = ..., .cwd = ...}.
struct ChildOptions {
  Environment env{};
  std::string cwd{};  // the child's working folder; empty: ours
  // When not empty, the background child's standard output and error are
  // appended to this file, instead of its output going to a pipe.
  std::string log{};
  int fd3 = -1;  // when not -1, becomes the child's descriptor 3
  // Runs in the child just before the program replaces it.
  std::function<void()> before_exec{};
};

// The unprivileged user that as_nobody() runs programs as.
inline constexpr uid_t kNobody = 65534;

// `argv` behind the prefix that runs it as kNobody: root ignores file
// modes, that user does not.
std::vector<std::string> as_nobody(std::vector<std::string> argv);

// Gives `folder` and every entry in it to `owner` (user and group), as only
// root can; false when one of them cannot be given.
bool hand_over(const std::string& folder, uid_t owner);

struct ChildRun {
  int exit_code = -1;  // as ChildProcess::wait gives it
  std::string out;
  std::string err;
};

// Runs `argv` to its end, writing `input` to its standard input and then
// closing it, and collects both output streams. A child still running after
// `timeout_seconds` is killed. (`options.log` does not apply here.)
ChildRun run_child(const std::vector<std::string>& argv, const std::string& input = "",
                   const ChildOptions& options = {}, int timeout_seconds = 60);

// A program (argv[0] looked up in PATH) running in the background, with
// standard input from /dev/null, standard output on a pipe (or in the log)
// and standard error shared with ours (or in the log). The destructor kills
// it if it still runs. A program that cannot be started throws.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of output, without its newline; false at the end.
  bool read_line(std::string& line);
  // Everything the program still writes, until it closes its output.
  std::string read_rest();

  // Whether it has not ended yet; never blocks.
  bool running();
  // Waits for the end: the exit code, or 128 + the signal that ended it.
  int wait();
  // The same, killing it first when it still runs after `timeout_seconds`.
  int wait(int timeout_seconds);

  void send_signal(int signal);
  void kill_now();

 private:
  friend ChildRun run_child(const std::vector<std::string>&, const std::string&, const ChildOptions&, int);
  ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options, bool all_pipes);
  ChildRun collect(const std::string& input, int timeout_seconds);
  int wait_until(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int input_ = -1;   // our ends of its pipes; -1 where it has none
  int output_ = -1;
  int errors_ = -1;
  std::string pending_;
  int exit_ = -1;
};

}  // namespace test_support
