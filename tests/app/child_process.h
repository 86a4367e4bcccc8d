// Runs a program as a child with pipes for its standard streams.
#pragma once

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

}  // namespace app_test
