// Runs the error program as a child in a folder of its own and reads what it
// leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "terminal_box.h"

namespace {

namespace fs = std::filesystem;
using test_support::ChildRun;
using test_support::read_file;

class ErrorProgram : public ::testing::Test {
 protected:
  // Runs the program with `arguments` in the test's folder, as the
  // unprivileged user when `nobody`.
  ChildRun run(const std::vector<std::string>& arguments, bool nobody = false) {
    std::vector<std::string> argv = {program_.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Without a display the error dialog falls back to the terminal, which
    // has no input here: Quit at once, as a user would.
    return test_support::run_child(nobody ? test_support::as_nobody(argv) : argv, "",
                                   {.env = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                                            {"LC_ALL", "C.UTF-8"}},
                                    .cwd = dir_.string()});
  }

  test_support::TempDir temp_{"kit-errorsys"};
  fs::path dir_ = temp_.dir();
  fs::path program_ = ERROR_PROGRAM;
};

TEST_F(ErrorProgram, ARunTimeErrorIsLoggedAndQuitExitsWith1) {
  const struct {
    const char* mode;
    const char* code;
    const char* operation;
  } cases[] = {
      {"raise", "1066", "conditional"},
      {"len", "1111", "LEN"},
  };
  for (const auto& c : cases) {
    // An earlier log, longer than the new one, is replaced, not appended to.
    std::ofstream(dir_ / "Error.log") << std::string(4096, 'x');
    const ChildRun result = run({c.mode});
    EXPECT_EQ(result.exit_code, 1) << c.mode;
    EXPECT_EQ(result.out.find("after"), std::string::npos) << c.mode;  // the run stopped where the error arose
    const std::string log = read_file(dir_ / "Error.log");
    const std::string expected_tail = std::string("Subsystem: BASE\nCode: ") + c.code +
                                      "\nDescription: Argument error\nOperation: " + c.operation + "\n";
    EXPECT_TRUE(std::regex_match(log, std::regex(R"(Time: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\n[^]*)"))) << log;
    EXPECT_EQ(log.substr(log.find('\n') + 1), expected_tail) << c.mode;
  }
}

TEST_F(ErrorProgram, TheDialogShowsTheLoggedReportWithAQuitButton) {
  const ChildRun result = run({"len"});
  EXPECT_EQ(result.exit_code, 1);
  std::string report = read_file(dir_ / "Error.log");
  ASSERT_TRUE(report.ends_with("\n")) << report;
  report.pop_back();
  EXPECT_EQ(result.out, winuser::draw_box({"Error BASE/1111", report, true, "Quit"}, winuser::Charset::utf8));
}

TEST_F(ErrorProgram, ANormalRunExitsWith0AndWritesNoLog) {
  const ChildRun result = run({"ok", "two words", ""});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "count 3\n[ok]\n[two words]\n[]\n");
  EXPECT_FALSE(fs::exists(dir_ / "Error.log"));
}

TEST_F(ErrorProgram, MainGetsAtMost127ArgumentsAfterTheProgramName) {
  std::vector<std::string> arguments = {"ok"};
  for (int i = 0; i < 200; ++i) arguments.push_back("a" + std::to_string(i));
  const ChildRun result = run(arguments);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "count 127");
  EXPECT_NE(result.out.find("[a125]\n"), std::string::npos);
  EXPECT_EQ(result.out.find("[a126]"), std::string::npos);
}

TEST_F(ErrorProgram, ALogThatCannotBeWrittenStillEndsInTheDialogAndExitCode1) {
  // Root ignores file modes, so the program runs as nobody in a folder only
  // root may write.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
  // The build folder may not be open to that user; a copy beside the log is.
  fs::copy_file(program_, dir_ / "error_program");
  program_ = dir_ / "error_program";
  const ChildRun result = run({"raise"}, true);
  EXPECT_EQ(result.exit_code, 1) << result.err;
  EXPECT_FALSE(fs::exists(dir_ / "Error.log"));
}

}  // namespace
