// The process entry of the Windows program: a GUI process, so no console
// and no argv. The start-up gets the command line whole from the process,
// program name first, and splits it by its own rule.
#include <windows.h>

#include <string>
#include <vector>

#include "runtime/startup.h"

// WinMain's own command line leaves out the program name, so the process's
// full one is read instead.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::vector<std::string> arguments = runtime::split_command_line(GetCommandLineA());
  return runtime::start(arguments);
}
