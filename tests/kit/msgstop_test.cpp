// MSGSTOP's text and title, seen through the terminal box of a child whose
// standard streams are pipes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "terminal_box.h"

namespace {

// One call of MSGSTOP: the probe's arguments in its own `t=`, `i=`, `omit` notation, and the text
// and title the box must then show. An empty list calls MSGSTOP with no arguments.
struct MsgstopCase {
  std::vector<std::string> arguments;
  std::string text;
  std::string title;
};

TEST(Msgstop, ShowsTheTextOfAnyValueUnderStopOrTheTitleGiven) {
  // An omitted argument still counts: {"t=text", "omit"} passes two, so the title turns empty,
  // while {"omit"} passes one and keeps "Stop".
  const MsgstopCase cases[] = {
      {{}, "", "Stop"},
      {{"omit"}, "", "Stop"},
      {{"t=cmquel01: 00"}, "cmquel01: 00", "Stop"},
      {{"t="}, "", "Stop"},
      {{"i=12"}, "12", "Stop"},
      {{"i=-2147483647"}, "-2147483647", "Stop"},
      {{"f=2.5"}, "2.5", "Stop"},
      {{"f=-0.125"}, "-0.125", "Stop"},
      {{"f=3"}, "3", "Stop"},
      {{"d=2010-03-26"}, "03/26/10", "Stop"},
      {{"l=1"}, ".T.", "Stop"},
      {{"l=0"}, ".F.", "Stop"},
      {{"nil"}, "NIL", "Stop"},
      // Exactly two arguments: the second is the title, turned into text too.
      {{"t=text", "t=Label settings"}, "text", "Label settings"},
      {{"t=text", "i=5"}, "text", "5"},
      {{"omit", "t=Title"}, "", "Title"},
      {{"t=text", "omit"}, "text", ""},
      // One or three: the title stays "Stop".
      {{"t=a", "t=b", "t=c"}, "a", "Stop"},
  };
  for (const MsgstopCase& c : cases) {
    std::vector<std::string> argv = {MSGSTOP_PROBE};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // The newline on standard input answers the box. Both display variables are unset so that the
    // box goes to the terminal, and LC_ALL has to agree with the charset given to draw_box below.
    const test_support::ChildRun run = test_support::run_child(
        argv, "\n", {.env = {{"LC_ALL", "C.UTF-8"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}});
    const std::string box = winuser::draw_box({c.title, c.text, true, "OK"}, winuser::Charset::utf8);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Comparing the whole output also proves that nothing else is printed.
    EXPECT_EQ(run.out, box + "returned nil\n") << testing::PrintToString(c.arguments);
  }
}

TEST(Msgstop, ReturnsNilWhenInputEndsBeforeAnyAnswer) {
  // Empty input is an immediate end of file, which must neither hang the probe nor change its
  // result.
  const test_support::ChildRun run = test_support::run_child(
      {MSGSTOP_PROBE, "t=x"}, "", {.env = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("+\nreturned nil\n")) << run.out;
}

}  // namespace
