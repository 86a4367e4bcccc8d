// The message box as the terminal shows it, and how it waits for its button.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "terminal_box.h"

namespace {

using winuser::BoxContent;
using winuser::Charset;

struct BoxCase {
  const char* what;
  BoxContent box;
  std::string drawing;
};

TEST(TerminalBox, DrawsTitleMarkTextAndButton) {
  const std::string long_line =
      "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore";
  const std::string eighty_x(80, 'x');
  const std::string escapes_at_cut = std::string(68, 'a') + "\x01\xc2\x85";
  const BoxCase cases[] = {
      {"stop box", {"Stop", "cmquel01: 00", true, "OK"},
       "+- Stop -----------------+\n"
       "|                        |\n"
       "|  (X)  cmquel01: 00     |\n"
       "|                        |\n"
       "|         [ OK ]         |\n"
       "+------------------------+\n"},
      {"empty text keeps its row", {"Stop", "", true, "OK"},
       "+- Stop -----------------+\n"
       "|                        |\n"
       "|  (X)                   |\n"
       "|                        |\n"
       "|         [ OK ]         |\n"
       "+------------------------+\n"},
      {"no icon, no mark; trailing blank kept", {"Note", "cmquel05: ", false, "OK"},
       "+- Note -----------------+\n"
       "|                        |\n"
       "|  cmquel05:             |\n"
       "|                        |\n"
       "|         [ OK ]         |\n"
       "+------------------------+\n"},
      {"lines at LF and CRLF, under the mark", {"Error BASE/1066", "Code: 1066\r\nOperation: conditional\n", true, "Quit"},
       "+- Error BASE/1066 -------------+\n"
       "|                               |\n"
       "|  (X)  Code: 1066              |\n"
       "|       Operation: conditional  |\n"
       "|                               |\n"
       "|                               |\n"
       "|           [ Quit ]            |\n"
       "+-------------------------------+\n"},
      {"escapes take their own width; a character is one column",
       {"Stop", "\x1b[2Jcaf\xc3\xa9", true, "OK"},
       "+- Stop -----------------+\n"
       "|                        |\n"
       "|  (X)  \\x1B[2Jcaf\xc3\xa9      |\n"
       "|                        |\n"
       "|         [ OK ]         |\n"
       "+------------------------+\n"},
      {"control bytes in title and button", {"\x1b]0;x\x07", "t", false, "\x1b[5m"},
       "+- \\x1B]0;x\\x07 ---------+\n"
       "|                        |\n"
       "|  t                     |\n"
       "|                        |\n"
       "|      [ \\x1B[5m ]       |\n"
       "+------------------------+\n"},
      {"a long line wraps after its last blank, the box 80 columns at most", {"Stop", long_line, true, "OK"},
       "+- Stop ------------------------------------------------------------------+\n"
       "|                                                                         |\n"
       "|  (X)  Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do   |\n"
       "|       eiusmod tempor incididunt ut labore                               |\n"
       "|                                                                         |\n"
       "|                                 [ OK ]                                  |\n"
       "+-------------------------------------------------------------------------+\n"},
      {"a line without blanks is cut so that the box is 80 columns", {"Stop", eighty_x, false, "OK"},
       "+- Stop -----------------------------------------------------------------------+\n"
       "|                                                                              |\n"
       "|  " + std::string(74, 'x') + "  |\n"
       "|  xxxxxx                                                                      |\n"
       "|                                                                              |\n"
       "|                                    [ OK ]                                    |\n"
       "+------------------------------------------------------------------------------+\n"},
      {"a stop box cuts its text five columns earlier", {"Stop", eighty_x, true, "OK"},
       "+- Stop -----------------------------------------------------------------------+\n"
       "|                                                                              |\n"
       "|  (X)  " + std::string(69, 'x') + "  |\n"
       "|       " + std::string(11, 'x') + std::string(60, ' ') + "|\n"
       "|                                                                              |\n"
       "|                                    [ OK ]                                    |\n"
       "+------------------------------------------------------------------------------+\n"},
      {"a cut never splits an escape", {"Stop", escapes_at_cut, true, "OK"},
       "+- Stop ----------------------------------------------------------------------+\n"
       "|                                                                             |\n"
       "|  (X)  " + std::string(68, 'a') + "  |\n"
       "|       \\x01\\u0085" + std::string(60, ' ') + "|\n"
       "|                                                                             |\n"
       "|                                   [ OK ]                                    |\n"
       "+-----------------------------------------------------------------------------+\n"},
  };
  for (const BoxCase& c : cases) {
    EXPECT_EQ(winuser::draw_box(c.box, Charset::utf8), c.drawing) << c.what;
  }
}

TEST(TerminalBox, AsciiTerminalSeesNoByteAbove127) {
  const std::string drawing = winuser::draw_box({"Stop", "caf\xc3\xa9", true, "OK"}, Charset::ascii);
  EXPECT_NE(drawing.find(R"(caf\xC3\xA9)"), std::string::npos) << drawing;
  for (char c : drawing) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

// Runs boxes in a row on `in`, collecting what they draw.
std::string run_boxes(std::FILE* in, int count) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  for (int i = 0; i < count; ++i) winuser::run_terminal_box({"Stop", "box", true, "OK"}, Charset::utf8, in, out);
  std::fclose(out);
  std::string drawn(text, size);
  std::free(text);
  return drawn;
}

TEST(TerminalBox, EachBoxTakesOneLineAndTheEndOfInputDismissesTheRest) {
  const std::string one = winuser::draw_box({"Stop", "box", true, "OK"}, Charset::utf8);
  char input[] = "first answer\n\nrest";
  std::FILE* in = fmemopen(input, sizeof input - 1, "r");
  ASSERT_NE(in, nullptr);
  // Two lines for two boxes, then the next one starts on what is left.
  EXPECT_EQ(run_boxes(in, 2), one + one);
  EXPECT_EQ(std::fgetc(in), 'r');
  // The unfinished last line and then the end: nothing blocks, nothing asks.
  EXPECT_EQ(run_boxes(in, 3), one + one + one);
  std::fclose(in);
}

TEST(TerminalBox, OnATerminalAsksForEnterAndEndOfInputDismissesOneBoxOnly) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  // Ctrl-D answers the first box; the second still waits for its line.
  const char typed[] = "\x04" "\n";
  ASSERT_EQ(write(master, typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
  std::FILE* in = fdopen(slave, "r");
  ASSERT_NE(in, nullptr);
  const std::string one = winuser::draw_box({"Stop", "box", true, "OK"}, Charset::utf8);
  const std::string drawn = run_boxes(in, 2);
  EXPECT_EQ(drawn, one + "Press Enter for OK. \n" + one + "Press Enter for OK. ");
  std::fclose(in);
  close(master);
}

}  // namespace
