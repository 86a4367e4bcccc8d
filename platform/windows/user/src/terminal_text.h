// Text made safe for a terminal: whatever a message holds, the terminal is
// sent printable characters only, never a control character or a byte it
// could take as part of an escape sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace winuser {

enum class Charset { utf8, ascii };

// The character set of a locale name such as "en_US.UTF-8", "C" or
// "de_DE.ISO-8859-1@euro": UTF-8 for an empty name (no locale set) and for
// any name whose code set is UTF-8 (spelled with or without the dash, in any
// case); ASCII for every other, since only those bytes are then sure to mean
// the same to the terminal.
Charset charset_of_locale(std::string_view locale);

// The charset of the locale that governs character types: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty.
Charset terminal_charset();

// One line of a message, made safe: printable characters pass unchanged;
// every other byte is shown as \xHH (two upper-case hex digits): the C0
// controls (a line end included, so callers split lines first), DEL, bytes
// that are not valid UTF-8 (stray continuation bytes, overlong forms,
// surrogates, code points past U+10FFFF, cut-off sequences), and, in ASCII,
// every byte from 0x80 on. The C1 controls U+0080 to U+009F, which some
// terminals obey like an escape sequence, are shown as \u0080 to \u009F.
std::string terminal_text(std::string_view bytes, Charset charset);

// The columns a safe text takes: one for each character (wide characters of
// East Asian scripts are counted as one).
std::size_t terminal_columns(std::string_view safe_text);

}  // namespace winuser
