#include "support/temp_registry.h"

#include <stdlib.h>
#include <winreg_test.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace test_support {

TempRegistry::TempRegistry() {
  if (const char* home = std::getenv("WINREG_HOME")) previous_home_ = home;
  std::string base = std::filesystem::temp_directory_path().string() + "/winreg-test-XXXXXX";
  std::vector<char> name(base.begin(), base.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("TempRegistry: cannot make a temporary folder");
  dir_ = name.data();
  ::setenv("WINREG_HOME", dir_.c_str(), 1);
  winreg_test_reset();
}

TempRegistry::~TempRegistry() {
  winreg_test_reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  if (previous_home_)
    ::setenv("WINREG_HOME", previous_home_->c_str(), 1);
  else
    ::unsetenv("WINREG_HOME");
}

}  // namespace test_support
