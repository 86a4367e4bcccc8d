// A registry store of the test's own in a fresh temporary folder, so that
// no test ever reads or changes the user's real one.
#pragma once

#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace test_support {

// Makes the folder, points WINREG_HOME at it and resets the registry
// stand-in (every handle forgotten, the store closed). The destructor
// resets it again, puts WINREG_HOME back and removes the folder.
class TempRegistry {
 public:
  TempRegistry();
  ~TempRegistry();
  TempRegistry(const TempRegistry&) = delete;
  TempRegistry& operator=(const TempRegistry&) = delete;

  // The store's folder (WINREG_HOME).
  const std::string& dir() const { return folder_.dir(); }

 private:
  TempDir folder_{"winreg-test"};
  std::optional<std::string> previous_home_;
};

}  // namespace test_support
