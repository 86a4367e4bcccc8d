#include "terminal_box.h"

#include <algorithm>

#include <unistd.h>

namespace winuser {
namespace {

constexpr std::string_view kStopMark = "(X)  ";
constexpr std::string_view kUnderMark = "     ";  // rows after the first
constexpr std::size_t kMinInner = 24;
// Around the text in a row: a border and two blanks on each side.
constexpr std::size_t kRowFrame = 6;

struct Row {
  std::string text;
  std::size_t columns;
};

// The longest escape, \UHHHHHHHH; the others are \xHH and \uHHHH.
constexpr std::size_t kLongestEscape = 10;

std::size_t escape_length(char kind) {
  switch (kind) {
    case 'x': return 4;
    case 'u': return 6;
    case 'U': return kLongestEscape;
    default: return 0;
  }
}

// A cut moved back to the start of an escape that it would split, so that
// the escape reads whole on the next row.
std::size_t keep_escape_whole(std::string_view safe_line, std::size_t cut) {
  const std::size_t from = cut > kLongestEscape - 1 ? cut - (kLongestEscape - 1) : 1;
  for (std::size_t at = from; at < cut; ++at) {
    if (safe_line[at] != '\\' || at + 1 >= safe_line.size()) continue;
    if (at + escape_length(safe_line[at + 1]) > cut) return at;
  }
  return cut;
}

void wrap_into(std::string_view safe_line, std::size_t width, const Charset& charset, std::vector<Row>& rows) {
  while (terminal_columns(safe_line, charset) > width) {
    std::size_t cut = terminal_prefix(safe_line, width, charset);
    const std::size_t blank = safe_line.substr(0, cut).rfind(' ');
    cut = blank != std::string_view::npos && blank > 0 ? blank + 1 : keep_escape_whole(safe_line, cut);
    const std::string_view row = safe_line.substr(0, cut);
    rows.push_back({std::string(row), terminal_columns(row, charset)});
    safe_line.remove_prefix(cut);
  }
  rows.push_back({std::string(safe_line), terminal_columns(safe_line, charset)});
}

std::vector<Row> text_rows(std::string_view text, std::size_t width, const Charset& charset) {
  std::vector<Row> rows;
  for (const std::string_view line : box_lines(text)) wrap_into(terminal_text(line, charset), width, charset, rows);
  return rows;
}

}  // namespace

std::vector<std::string_view> box_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

std::string draw_box(const BoxContent& box, const Charset& charset) {
  const std::string title = terminal_text(box.title, charset);
  const std::string button = "[ " + terminal_text(box.button, charset) + " ]";
  const std::size_t mark_columns = box.stop ? kStopMark.size() : 0;
  const std::vector<Row> rows = text_rows(box.text, kBoxColumns - kRowFrame - mark_columns, charset);
  const std::size_t title_columns = terminal_columns(title, charset);
  const std::size_t button_columns = terminal_columns(button, charset);

  std::size_t text_columns = 0;
  for (const Row& row : rows) text_columns = std::max(text_columns, row.columns);
  const std::size_t inner =
      std::max({kMinInner, 2 + mark_columns + text_columns + 2, title_columns + 4, button_columns + 4});

  const std::string blank_row = "|" + std::string(inner, ' ') + "|\n";
  std::string out = "+- " + title + " " + std::string(inner - title_columns - 3, '-') + "+\n";
  out += blank_row;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string_view mark = !box.stop ? "" : i == 0 ? kStopMark : kUnderMark;
    out += "|  " + std::string(mark) + rows[i].text + std::string(inner - 2 - mark_columns - rows[i].columns, ' ') + "|\n";
  }
  out += blank_row;
  const std::size_t left = (inner - button_columns) / 2;
  out += "|" + std::string(left, ' ') + button + std::string(inner - button_columns - left, ' ') + "|\n";
  out += "+" + std::string(inner, '-') + "+\n";
  return out;
}

void run_terminal_box(const BoxContent& box, const Charset& charset, std::FILE* in, std::FILE* out) {
  const bool interactive = isatty(fileno(in)) == 1;
  std::fputs(draw_box(box, charset).c_str(), out);
  if (interactive) {
    std::fputs(("Press Enter for " + terminal_text(box.button, charset) + ". ").c_str(), out);
  }
  std::fflush(out);

  int c;
  do {
    c = std::fgetc(in);
  } while (c != '\n' && c != EOF);
  // The end of input stays set for the boxes still to come, so that a script
  // that runs dry dismisses them all; on a terminal the next box waits again.
  if (c == EOF && interactive) {
    std::fputc('\n', out);
    std::clearerr(in);
  }
}

}  // namespace winuser
