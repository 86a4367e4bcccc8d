// The message box as the terminal shows it, and how it waits for its button.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <tuple>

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
  const auto wide = [](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "\xe6\x97\xa5";  // two columns each
    return text;
  };
  const std::string wide_line = wide(40);
  const std::string accent_at_cut = std::string(73, 'a') + "e\xcc\x81" "b";
  const std::string tag_at_cut = std::string(70, 'a') + "\xf3\xa0\x80\x81";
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
      {"wide characters wrap by their columns", {"Stop", wide_line, true, "OK"},
       "+- Stop " + std::string(70, '-') + "+\n"
       "|" + std::string(77, ' ') + "|\n"
       "|  (X)  " + wide(34) + "  |\n"
       "|       " + wide(6) + std::string(58, ' ') + "|\n"
       "|" + std::string(77, ' ') + "|\n"
       "|" + std::string(35, ' ') + "[ OK ]" + std::string(36, ' ') + "|\n"
       "+" + std::string(77, '-') + "+\n"},
      {"a cut keeps a combining accent with its letter", {"Stop", accent_at_cut, false, "OK"},
       "+- Stop " + std::string(71, '-') + "+\n"
       "|" + std::string(78, ' ') + "|\n"
       "|  " + std::string(73, 'a') + "e\xcc\x81  |\n"
       "|  b" + std::string(75, ' ') + "|\n"
       "|" + std::string(78, ' ') + "|\n"
       "|" + std::string(36, ' ') + "[ OK ]" + std::string(36, ' ') + "|\n"
       "+" + std::string(78, '-') + "+\n"},
      {"a cut never splits a long escape", {"Stop", tag_at_cut, false, "OK"},
       "+- Stop " + std::string(67, '-') + "+\n"
       "|" + std::string(74, ' ') + "|\n"
       "|  " + std::string(70, 'a') + "  |\n"
       "|  \\U000E0001" + std::string(62, ' ') + "|\n"
       "|" + std::string(74, ' ') + "|\n"
       "|" + std::string(34, ' ') + "[ OK ]" + std::string(34, ' ') + "|\n"
       "+" + std::string(74, '-') + "+\n"},
  };
  for (const BoxCase& c : cases) {
    EXPECT_EQ(winuser::draw_box(c.box, Charset::utf8), c.drawing) << c.what;
  }
}

// Each text as the box shows it and the columns it takes there, in UTF-8 and
// in the C locale, where every byte past ASCII is escaped. Whatever the
// characters, the text's row must end in the border's own column.
TEST(TerminalBox, KeepsItsRightBorderInLineWhateverTheCharacters) {
  const struct {
    const char* what;
    std::string bytes;
    std::string utf8;
    std::size_t utf8_columns;
    std::string c;  // one column a byte
  } cases[] = {
      {"ASCII", "cmquel01: 00", "cmquel01: 00", 12, "cmquel01: 00"},
      {"accented Latin", "caf\xc3\xa9", "caf\xc3\xa9", 4, R"(caf\xC3\xA9)"},
      {"East Asian wide", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 6,
       R"(\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E)"},
      {"wide beyond the BMP", "\xf0\x9f\x98\x80!", "\xf0\x9f\x98\x80!", 3, R"(\xF0\x9F\x98\x80!)"},
      {"combining marks", "cafe\xcc\x81 a\xcc\x81\xcc\xa3", "cafe\xcc\x81 a\xcc\x81\xcc\xa3", 6,
       R"(cafe\xCC\x81 a\xCC\x81\xCC\xA3)"},
      {"right-to-left override", "a\xe2\x80\xae" "b", R"(a\u202Eb)", 8, R"(a\xE2\x80\xAEb)"},
      {"right-to-left isolate", "a\xe2\x81\xa7" "b", R"(a\u2067b)", 8, R"(a\xE2\x81\xA7b)"},
      {"zero-width space", "a\xe2\x80\x8b" "b", R"(a\u200Bb)", 8, R"(a\xE2\x80\x8Bb)"},
      {"byte order mark", "\xef\xbb\xbf" "a", R"(\uFEFFa)", 7, R"(\xEF\xBB\xBFa)"},
      {"soft hyphen", "a\xc2\xad" "b", R"(a\u00ADb)", 8, R"(a\xC2\xADb)"},
      {"language tag", "a\xf3\xa0\x80\x81", R"(a\U000E0001)", 11, R"(a\xF3\xA0\x80\x81)"},
      {"line separator", "a\xe2\x80\xa8" "b", R"(a\u2028b)", 8, R"(a\xE2\x80\xA8b)"},
      {"paragraph separator", "a\xe2\x80\xa9" "b", R"(a\u2029b)", 8, R"(a\xE2\x80\xA9b)"},
      {"unassigned code point", "a\xcd\xb8", R"(a\u0378)", 7, R"(a\xCD\xB8)"},
      {"invalid bytes", "\xff\xe2\x82" "A", R"(\xFF\xE2\x82A)", 13, R"(\xFF\xE2\x82A)"},
  };
  for (const auto& c : cases) {
    for (const auto& [charset, shown, columns] :
         {std::tuple{Charset::utf8, c.utf8, c.utf8_columns}, std::tuple{Charset::ascii, c.c, c.c.size()}}) {
      const char* locale = charset == Charset::utf8 ? "UTF-8" : "C";
      EXPECT_EQ(winuser::terminal_text(c.bytes, charset), shown) << c.what << " in " << locale;
      const std::string drawing = winuser::draw_box({"Stop", c.bytes, true, "OK"}, charset);
      const std::size_t width = drawing.find('\n');  // the top border is ASCII
      const std::size_t row = drawing.find('\n', width + 1) + 1;
      ASSERT_GE(width, 9 + columns) << c.what << " in " << locale;
      EXPECT_EQ(drawing.substr(row, drawing.find('\n', row) - row),
                "|  (X)  " + shown + std::string(width - 9 - columns, ' ') + "|")
          << c.what << " in " << locale;
    }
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
