/*
 * Turns message bytes into text a terminal prints literally. The charset comes from the locale,
 * and terminal_text then eats its view from the front, each pass either copying one whole
 * character or writing an escape, and removing at least one byte so that the loop ends. Its result
 * is valid UTF-8 or plain ASCII, which terminal_columns relies on when it counts bytes.
 */
#include "terminal_text.h"

#include <cstdio>
#include <cstdlib>

namespace winuser {
namespace {

void append_byte_escape(std::string& out, unsigned char byte) {
  // Four characters and the terminating zero: byte 0x1B gives \x1B.
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", byte);
  out += escape;
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of bytes, or 0 when
// none starts there. Lead bytes and the ranges of their second byte follow
// the well-formed table of UTF-8, which rules out overlong forms, surrogates
// and code points past U+10FFFF.
std::size_t utf8_sequence_length(std::string_view bytes) {
  // Read before any size check, so bytes must not be empty.
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 80 80 would be an overlong form and ED A0 80 the surrogate U+D800; the narrowed bounds
    // refuse both.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must precede the read of bytes[1]. A cut-off E2 82 gives 0, and the caller then escapes its
  // bytes one at a time.
  if (bytes.size() < length) return 0;
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!is_continuation(static_cast<unsigned char>(bytes[i]))) return 0;
  }
  return length;
}

}  // namespace

Charset charset_of_locale(std::string_view locale) {
  if (locale.empty()) return Charset::utf8;
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return Charset::ascii;
  std::string_view codeset = locale.substr(dot + 1);
  // Without an '@', find gives npos and the whole code set stays.
  codeset = codeset.substr(0, codeset.find('@'));
  std::string folded;
  for (char c : codeset) {
    if (c == '-') continue;
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded == "utf8" ? Charset::utf8 : Charset::ascii;
}

Charset terminal_charset() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return charset_of_locale(value);
  }
  return Charset::utf8;
}

std::string terminal_text(std::string_view bytes, Charset charset) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte < 0x20 || byte == 0x7F) {
      append_byte_escape(out, byte);
      bytes.remove_prefix(1);
      continue;
    }
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      bytes.remove_prefix(1);
      continue;
    }
    const std::size_t length = charset == Charset::utf8 ? utf8_sequence_length(bytes) : 0;
    if (length == 0) {
      append_byte_escape(out, byte);
      bytes.remove_prefix(1);
      continue;
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (byte == 0xC2 && second <= 0x9F) {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(second));
      out += escape;
    } else {
      out.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  return out;
}

std::size_t terminal_columns(std::string_view safe_text) {
  std::size_t columns = 0;
  for (char c : safe_text) {
    // Each character has exactly one byte that is no continuation: C3 A9 counts one, the escape
    // \x1B four.
    if (!is_continuation(static_cast<unsigned char>(c))) ++columns;
  }
  return columns;
}

}  // namespace winuser
