// The message box drawn in a terminal, for sessions without a desktop.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "terminal_text.h"

namespace winuser {

struct BoxContent {
  std::string_view title;
  std::string_view text;  // lines end at "\n" or "\r\n"
  bool stop = false;      // shows the stop mark "(X)" before the text
  std::string_view button;
};

// The lines of a box's text, split at "\n" or "\r\n", their ends taken off;
// a text that ends in a line end has an empty last line.
std::vector<std::string_view> box_lines(std::string_view text);

// The box as the terminal shows it, every line ending in "\n":
//
//   +- Stop --------------------+
//   |                           |
//   |  (X)  The default value   |
//   |                           |
//   |          [ OK ]           |
//   +---------------------------+
//
// Title, text and button are made safe with terminal_text and measured in
// the columns the terminal gives them. A text line is wrapped, after its
// last blank within the width when it has one, so that the box is at most
// kBoxColumns wide and fits a standard terminal; only a title or button
// wider than that widens it.
inline constexpr std::size_t kBoxColumns = 80;
std::string draw_box(const BoxContent& box, const Charset& charset);

// Draws the box on `out` and waits for the press of its button: one line
// read from `in`, or the end of input, which dismisses every box at once.
// When `in` is a terminal the box also asks for Enter, and an end of input
// typed there (Ctrl-D) dismisses this box only.
void run_terminal_box(const BoxContent& box, const Charset& charset, std::FILE* in, std::FILE* out);

}  // namespace winuser
