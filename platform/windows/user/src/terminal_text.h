// Text made safe for a terminal: whatever a message holds, the terminal is
// sent printable characters only, never a control character, a byte it
// could take as part of an escape sequence or a character that changes how
// the text around it shows; and each character is measured in the columns
// the terminal gives it.
#pragma once

#include <locale.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace winuser {

// The character set a terminal is taken to use, as a locale object of its
// own for character types alone: the C library decodes and measures text
// under it while the process keeps its own locale (the C locale, which the
// run-time's formatting relies on). Copies share the one locale object.
class Charset {
 public:
  static const Charset utf8;   // C.UTF-8
  static const Charset ascii;  // the C locale: printable ASCII only

  // The locale object to decode and measure under.
  locale_t locale() const;
  // The character set's name, as the C library gives it ("UTF-8").
  std::string_view codeset() const;
  // Two charsets are the same when their character sets are.
  friend bool operator==(const Charset& a, const Charset& b) { return a.codeset() == b.codeset(); }

 private:
  friend Charset terminal_charset();
  enum class Kind { utf8, ascii, named };
  using NamedLocale = std::shared_ptr<std::remove_pointer_t<locale_t>>;

  constexpr explicit Charset(Kind kind) : kind_(kind) {}
  explicit Charset(locale_t named);

  Kind kind_;
  NamedLocale named_;  // for Kind::named: the environment's locale
};

// The charset of the locale the environment names for character types (the
// first of LC_ALL, LC_CTYPE and LANG that is set and not empty); UTF-8 when
// none is set or the locale named is not installed.
Charset terminal_charset();

// One line of a message, made safe. Printable characters of the charset
// pass unchanged. Every other character is shown escaped: the C0 controls
// (a line end included, so callers split lines first) and DEL as \xHH (two
// upper-case hex digits); every other control (the C1 controls U+0080 to
// U+009F, which some terminals obey like an escape sequence), the format
// characters (U+202E right-to-left override, U+200B zero-width space,
// U+FEFF and the rest of their class), the line and paragraph separators
// U+2028 and U+2029 and characters the C library gives no width (code
// points not yet assigned) as \uHHHH, or \UHHHHHHHH past U+FFFF. Bytes that
// are not a character of the charset (in UTF-8: stray continuation bytes,
// overlong forms, surrogates, code points past U+10FFFF, cut-off sequences;
// in the C locale: every byte from 0x80 on) are shown as \xHH each.
std::string terminal_text(std::string_view bytes, const Charset& charset);

// The columns a safe text takes on the terminal: two for a wide character
// of East Asian scripts, none for a combining mark, one for any other.
std::size_t terminal_columns(std::string_view safe_text, const Charset& charset);

// The byte length of the longest start of a safe text that takes at most
// `columns` columns; a character of no width goes with the one before it.
std::size_t terminal_prefix(std::string_view safe_text, std::size_t columns, const Charset& charset);

}  // namespace winuser
