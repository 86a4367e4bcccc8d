// Runs another program for the tests that need several processes: its
// output is read through a pipe, and it can be killed at any moment.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace registry_test {

class ChildProcess {
 public:
  // Starts `argv` with `environment` ("NAME=value") added to ours.
  // `before_exec` runs in the child just before the program replaces it.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
               const std::function<void()>& before_exec = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of output, without its newline; false at the end.
  bool read_line(std::string& line);
  // Everything the program still writes, until it ends.
  std::string read_rest();
  // Waits for the end; the exit code, or 128 + the signal that ended it.
  int wait();
  void kill_now();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
  int exit_ = -1;
};

// The probe program's path, and the prefix that runs a program as the
// unprivileged user 65534.
std::string probe();
std::vector<std::string> as_nobody(std::vector<std::string> argv);

// Runs the probe to its end; its output.
std::string run_probe(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
                      bool nobody = false);

}  // namespace registry_test
