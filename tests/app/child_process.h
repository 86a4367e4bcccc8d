// Runs a program as a child with pipes for its standard streams.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app_test {

struct ChildRun {
  int exit_code = -1;  // -1 when the child did not exit by itself
  std::string out;
  std::string err;
};

// Runs argv (argv[0] looked up in PATH), writing `input` to its standard
// input and then closing it, and collects both output streams. `env` changes
// the inherited environment: a name with a value sets it, a name with
// nullopt removes it. A child still running after `timeout_seconds` is
// killed.
ChildRun run_child(const std::vector<std::string>& argv, const std::string& input,
                   const std::map<std::string, std::optional<std::string>>& env = {}, int timeout_seconds = 60);

// Starts argv in the background with standard input from /dev/null and both
// output streams appended to the file `log`; `fd3`, when not -1, becomes the
// child's file descriptor 3.
pid_t start_child(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env,
                  const std::string& log, int fd3 = -1);

// The exit code of a child that start_child started, once it ends; -1 when
// it did not end by itself within `timeout_seconds` and was killed.
int wait_child(pid_t pid, int timeout_seconds);

}  // namespace app_test
