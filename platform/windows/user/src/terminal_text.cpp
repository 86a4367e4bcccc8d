#include "terminal_text.h"

#include <langinfo.h>
#include <wchar.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <iterator>

#include "text/ascii.h"

namespace winuser {
namespace {

// A locale object for character types alone; null when `name` is not
// installed.
locale_t ctype_locale(const char* name) { return newlocale(LC_CTYPE_MASK, name, nullptr); }

// The two shared charsets' locale objects, made on first use and kept for
// the life of the process. Where C.UTF-8 is not installed, UTF-8 falls back
// to the C locale, which still shows printable ASCII safely.
locale_t c_locale() {
  static const locale_t made = [] {
    const locale_t c = ctype_locale("C");
    return c != nullptr ? c : LC_GLOBAL_LOCALE;
  }();
  return made;
}

locale_t utf8_locale() {
  static const locale_t made = [] {
    const locale_t utf8 = ctype_locale("C.UTF-8");
    return utf8 != nullptr ? utf8 : c_locale();
  }();
  return made;
}

// The calling thread decodes and measures under a charset's locale for as
// long as this lives; the thread's own locale comes back after.
class LocaleScope {
 public:
  explicit LocaleScope(const Charset& charset) : previous_(uselocale(charset.locale())) {}
  ~LocaleScope() { uselocale(previous_); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  locale_t previous_;
};

// Characters that change how the text around them shows without showing
// themselves: the format characters (general category Cf, as of Unicode 15)
// and the line and paragraph separators. The C library has no class for
// them; it takes the format characters for printable ones of no width.
struct CodeRange {
  std::uint32_t first;
  std::uint32_t last;
};
constexpr CodeRange kInvisible[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool is_invisible(std::uint32_t code) {
  return std::any_of(std::begin(kInvisible), std::end(kInvisible),
                     [code](const CodeRange& range) { return code >= range.first && code <= range.last; });
}

// The last code point; the C library still decodes UTF-8's longer forms of
// old, which go past it.
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

// The character at the front of `bytes` in the thread's locale: its byte
// length, or 0 when no character of the charset starts there.
std::size_t next_character(std::string_view bytes, wchar_t& character) {
  std::mbstate_t state{};
  const std::size_t length = std::mbrtowc(&character, bytes.data(), bytes.size(), &state);
  if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) return 0;
  if (static_cast<std::uint32_t>(character) > kLastCodePoint) return 0;
  return length == 0 ? 1 : length;  // the zero byte, a character of one byte
}

// Whether the terminal may be sent the character as it is: not a control,
// not invisible, and of a width the C library knows (it knows none for code
// points not yet assigned, which a terminal might draw at any width).
bool shows_itself(wchar_t character) {
  return std::iswcntrl(static_cast<std::wint_t>(character)) == 0 &&
         !is_invisible(static_cast<std::uint32_t>(character)) && wcwidth(character) >= 0;
}

// ASCII controls by their byte, as \xHH; any other character by its code
// point, as \uHHHH or, past U+FFFF, \UHHHHHHHH.
void append_character_escape(std::string& out, wchar_t character) {
  const auto code = static_cast<std::uint32_t>(character);
  if (code < 0x80) {
    out += text::byte_escape(static_cast<unsigned char>(code));
    return;
  }
  char escape[11];
  std::snprintf(escape, sizeof escape, code <= 0xFFFF ? "\\u%04X" : "\\U%08X", static_cast<unsigned>(code));
  out += escape;
}

// The columns of the character at the front of a safe text, and its byte
// length in `length`. What is no character of the charset, or has no width
// (neither is in a safe text), counts one column a byte.
std::size_t front_columns(std::string_view safe_text, std::size_t& length) {
  wchar_t character = 0;
  length = next_character(safe_text, character);
  if (length == 0) {
    length = 1;
    return 1;
  }
  const int width = wcwidth(character);
  return width >= 0 ? static_cast<std::size_t>(width) : 1;
}

// The locale the environment names, as newlocale reads it: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty; nullptr for none.
const char* named_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// Whether a locale's name ("language_TERRITORY.codeset@modifier") names
// UTF-8 as its character set.
bool names_utf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view codeset = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
  return text::same_ignoring_ascii_case(codeset, "UTF-8") || text::same_ignoring_ascii_case(codeset, "utf8");
}

}  // namespace

constinit const Charset Charset::utf8{Charset::Kind::utf8};
constinit const Charset Charset::ascii{Charset::Kind::ascii};

Charset::Charset(locale_t named) : kind_(Kind::named), named_(named, freelocale) {}

locale_t Charset::locale() const {
  switch (kind_) {
    case Kind::utf8: return utf8_locale();
    case Kind::ascii: return c_locale();
    case Kind::named: return named_.get();
  }
  return c_locale();
}

std::string_view Charset::codeset() const {
  const locale_t own = locale();
  return own == LC_GLOBAL_LOCALE ? nl_langinfo(CODESET) : nl_langinfo_l(CODESET, own);
}

Charset terminal_charset() {
  // Given "", newlocale reads LC_ALL, LC_CTYPE and LANG itself, in that
  // order; with none of them set it would give the C locale, where UTF-8 is
  // meant.
  const char* name = named_locale();
  if (name == nullptr) return Charset::utf8;
  const locale_t named = newlocale(LC_CTYPE_MASK, "", nullptr);
  if (named != nullptr) return Charset(named);
  // Named but not installed: its name is trusted where it says UTF-8. Any
  // other character set is shown as ASCII alone, since bytes that UTF-8
  // would let through can be controls to such a terminal (0x9B starts an
  // escape sequence in 8-bit character sets).
  return names_utf8(name) ? Charset::utf8 : Charset::ascii;
}

std::string terminal_text(std::string_view bytes, const Charset& charset) {
  const LocaleScope scope(charset);
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    wchar_t character = 0;
    const std::size_t length = next_character(bytes, character);
    if (length == 0) {
      out += text::byte_escape(static_cast<unsigned char>(bytes[0]));
      bytes.remove_prefix(1);
      continue;
    }
    if (shows_itself(character)) {
      out.append(bytes.substr(0, length));
    } else {
      append_character_escape(out, character);
    }
    bytes.remove_prefix(length);
  }
  return out;
}

std::size_t terminal_columns(std::string_view safe_text, const Charset& charset) {
  const LocaleScope scope(charset);
  std::size_t columns = 0;
  while (!safe_text.empty()) {
    std::size_t length = 0;
    columns += front_columns(safe_text, length);
    safe_text.remove_prefix(length);
  }
  return columns;
}

std::size_t terminal_prefix(std::string_view safe_text, std::size_t columns, const Charset& charset) {
  const LocaleScope scope(charset);
  std::size_t seen = 0;
  std::size_t at = 0;
  while (at < safe_text.size()) {
    std::size_t length = 0;
    const std::size_t width = front_columns(safe_text.substr(at), length);
    if (seen + width > columns) break;
    seen += width;
    at += length;
  }
  return at;
}

}  // namespace winuser
