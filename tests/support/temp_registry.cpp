/*
 * Points WINREG_HOME at a temporary folder for as long as the object lives.
 */
#include "support/temp_registry.h"

#include <stdlib.h>
#include <winreg_test.h>

namespace test_support {

TempRegistry::TempRegistry() {
  if (const char* home = std::getenv("WINREG_HOME")) previous_home_ = home;
  ::setenv("WINREG_HOME", dir().c_str(), 1);
  winreg_test_reset();
}

TempRegistry::~TempRegistry() {
  // Must come first: folder_ is destroyed only after this body.
  winreg_test_reset();
  if (previous_home_)
    ::setenv("WINREG_HOME", previous_home_->c_str(), 1);
  else
    ::unsetenv("WINREG_HOME");
}

}  // namespace test_support
