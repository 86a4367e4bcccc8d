// A small program on the run-time's start-up and the kit's error handler.
// Its first argument picks what MAIN does:
//   ok      print the argument count and each argument, then return
//   raise   test a nil condition (BASE 1066), then print "after"
//   len     take the length of nil (BASE 1111)
#include <cstdio>

#include "kit/errorsys.h"
#include "kit/gui_gt.h"
#include "runtime/error.h"
#include "runtime/functions.h"
#include "runtime/startup.h"

namespace {

// Naming the kit's routines links them, and their registrations, in.
[[maybe_unused]] const runtime::Routine kKitRoutines[] = {ERRORSYS, GUI_GT};

runtime::Value program_main(const runtime::Arguments& arguments) {
  const runtime::Value& mode = arguments.nth(1).value();
  if (mode == runtime::Value("raise")) {
    runtime::condition(runtime::Value());
    std::printf("after\n");
  } else if (mode == runtime::Value("len")) {
    runtime::LEN(runtime::Value());
    std::printf("after\n");
  } else {
    std::printf("count %zu\n", arguments.count());
    for (std::size_t i = 1; i <= arguments.count(); ++i) {
      std::printf("[%s]\n", arguments.nth(i).value().text().c_str());
    }
  }
  return runtime::Value(7);
}

const runtime::RoutineRegistration register_main("MAIN", program_main);

}  // namespace
