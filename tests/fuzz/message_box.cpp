// Message box texts and titles from outside (registry data the program
// shows): whatever their bytes, the box the terminal is sent holds only
// printable characters and its line ends, is valid UTF-8 (printable ASCII
// alone in the C locale), carries none of the C1 controls some terminals
// obey nor the characters that reorder or hide text, and stays a closed box
// whose lines are all equally wide in the columns the terminal gives them.
#include <locale.h>
#include <wchar.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "check.h"
#include "input.h"
#include "terminal_box.h"
#include "terminal_text.h"

namespace {

using winuser::Charset;

// The length of the UTF-8 sequence at the front and its code point; 0 when
// none starts there. Overlong forms, surrogates and code points past
// U+10FFFF are none.
std::size_t decode(std::string_view text, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
  if (length == 0 || text.size() < length) return 0;
  code = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// The bidirectional and zero-width format characters and the line and
// paragraph separators: a terminal sent them may show a text reordered or
// with parts hidden.
bool reorders_or_hides(char32_t code) {
  return code == 0x00AD || code == 0x061C || (code >= 0x200B && code <= 0x200F) ||
         (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF;
}

// The columns the terminal gives a character, as the C library measures it
// in the charset's locale.
int columns_of(char32_t code, const Charset& charset) {
  const locale_t previous = uselocale(charset.locale());
  const int columns = wcwidth(static_cast<wchar_t>(code));
  uselocale(previous);
  return columns;
}

// One line of what the terminal is sent, its line end taken off. Returns
// its width in columns.
std::size_t check_line(std::string_view line, const Charset& charset, const std::string& whole) {
  std::size_t columns = 0;
  while (!line.empty()) {
    char32_t code = 0;
    const std::size_t length = decode(line, code);
    FUZZ_CHECK(length != 0, "invalid UTF-8 in " << fuzz::shown(whole));
    FUZZ_CHECK(code >= 0x20 && code != 0x7F && !(code >= 0x80 && code <= 0x9F),
               "control character U+" << std::hex << static_cast<std::uint32_t>(code) << " in " << fuzz::shown(whole));
    FUZZ_CHECK(charset == Charset::utf8 || code < 0x80, "a byte beyond ASCII in " << fuzz::shown(whole));
    FUZZ_CHECK(!reorders_or_hides(code),
               "format character U+" << std::hex << static_cast<std::uint32_t>(code) << " in " << fuzz::shown(whole));
    const int width = columns_of(code, charset);
    FUZZ_CHECK(width >= 0, "a character of no known width, U+" << std::hex << static_cast<std::uint32_t>(code)
                                                                << ", in " << fuzz::shown(whole));
    line.remove_prefix(length);
    columns += static_cast<std::size_t>(width);
  }
  return columns;
}

void check_safe(const std::string& raw, const Charset& charset) {
  const std::string safe = winuser::terminal_text(raw, charset);
  check_line(safe, charset, safe);
  FUZZ_CHECK(winuser::terminal_text(safe, charset) == safe,
             "a safe text changed when made safe again: " << fuzz::shown(safe));
}

// The box as the terminal is sent it: drawn by run_terminal_box on an output
// stream in memory, its button pressed by a line end from an input that is
// no terminal.
std::string shown_box(const winuser::BoxContent& box, const Charset& charset) {
  char press[] = "\n";
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* in = fmemopen(press, 1, "r");
  std::FILE* out = open_memstream(&bytes, &size);
  if (in == nullptr || out == nullptr) fuzz::fail("cannot open the streams in memory");
  winuser::run_terminal_box(box, charset, in, out);
  std::fclose(in);
  std::fclose(out);
  std::string drawn(bytes, size);
  std::free(bytes);
  return drawn;
}

void check_box(const winuser::BoxContent& box, const Charset& charset) {
  const std::string drawn = shown_box(box, charset);
  FUZZ_CHECK(!drawn.empty() && drawn.back() == '\n', "the box does not end a line: " << fuzz::shown(drawn));
  std::string_view rest = drawn;
  std::size_t width = 0;
  bool first = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    const std::size_t columns = check_line(line, charset, drawn);
    if (first) width = columns;
    FUZZ_CHECK(columns == width,
               "a line of " << columns << " columns in a box " << width << " wide: " << fuzz::shown(drawn));
    FUZZ_CHECK(
        line.size() >= 2 && (line.front() == '+' || line.front() == '|') && (line.back() == '+' || line.back() == '|'),
        "a line outside the frame: " << fuzz::shown(std::string(line)));
    rest.remove_prefix(end + 1);
    first = false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t flags = input.byte();
  const std::string title = input.counted();
  const std::string button = input.counted();
  const std::string text = input.rest();

  for (const Charset* charset : {&Charset::utf8, &Charset::ascii}) {
    check_safe(text, *charset);
    winuser::BoxContent box;
    box.title = title;
    box.text = text;
    box.stop = (flags & 1) != 0;
    box.button = button;
    check_box(box, *charset);
  }
  return 0;
}
