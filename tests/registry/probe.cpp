/*
 * Runs the probe program, named by REGISTRY_PROBE, reading all its output before waiting so a full
 * pipe cannot block it; the exit code is dropped.
 */
#include "probe.h"

namespace registry_test {

std::string probe() { return REGISTRY_PROBE; }

std::string run_probe(const std::vector<std::string>& args, const test_support::Environment& env, bool nobody) {
  std::vector<std::string> argv = {probe()};
  argv.insert(argv.end(), args.begin(), args.end());
  test_support::ChildProcess child(nobody ? test_support::as_nobody(argv) : argv, {.env = env});
  std::string output = child.read_rest();
  child.wait();
  return output;
}

}  // namespace registry_test
