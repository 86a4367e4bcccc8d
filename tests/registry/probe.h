// The probe program, run as another process on the test's store.
#pragma once

#include <string>
#include <vector>

#include "support/child_process.h"

namespace registry_test {

// The probe program's path.
std::string probe();

// Runs the probe with `args` to its end, as the unprivileged user
// test_support::kNobody when `nobody`; what it wrote to its standard output.
std::string run_probe(const std::vector<std::string>& args, const test_support::Environment& env = {},
                      bool nobody = false);

}  // namespace registry_test
