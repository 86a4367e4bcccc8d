#include "kit/error_dialog.h"

#include <cstdio>

namespace kit {

// Until the program's own dialog exists: the report goes to standard error,
// and returning counts as Quit.
void show_error_dialog(const std::string& title, const std::string& report) {
  std::fprintf(stderr, "%s\n%s", title.c_str(), report.c_str());
  std::fflush(stderr);
}

}  // namespace kit
