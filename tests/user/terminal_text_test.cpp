// What the terminal is sent for a message's bytes, and the character set
// taken from the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ostream>

#include "terminal_text.h"

namespace winuser {

void PrintTo(const Charset& charset, std::ostream* out) { *out << charset.codeset(); }

}  // namespace winuser

namespace {

using winuser::Charset;

struct TextCase {
  const char* what;
  std::string bytes;
  std::string utf8;   // shown under a UTF-8 locale
  std::string ascii;  // shown under any other
};

TEST(TerminalText, ShowsPrintableTextAndEscapesEverythingElse) {
  using namespace std::string_literals;
  const TextCase cases[] = {
      {"plain text", "cmquel01: 00", "cmquel01: 00", "cmquel01: 00"},
      {"backslash and blanks", R"(a\b  c)", R"(a\b  c)", R"(a\b  c)"},
      {"colour sequence", "\x1b[31mred\x1b[0m", R"(\x1B[31mred\x1B[0m)", R"(\x1B[31mred\x1B[0m)"},
      {"title-setting sequence", "\x1b]0;owned\x07", R"(\x1B]0;owned\x07)", R"(\x1B]0;owned\x07)"},
      {"C0 controls", "a\tb\rc\nd\x08"s, R"(a\x09b\x0Dc\x0Ad\x08)", R"(a\x09b\x0Dc\x0Ad\x08)"},
      {"zero byte", "a\0b"s, R"(a\x00b)", R"(a\x00b)"},
      {"DEL", "a\x7f", R"(a\x7F)", R"(a\x7F)"},
      {"two-byte character", "caf\xc3\xa9", "caf\xc3\xa9", R"(caf\xC3\xA9)"},
      {"no-break space", "a\xc2\xa0z", "a\xc2\xa0z", R"(a\xC2\xA0z)"},
      {"four-byte character", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", R"(\xF0\x9F\x98\x80)"},
      {"C1 CSI as UTF-8", "\xc2\x9b" "31m", R"(\u009B31m)", R"(\xC2\x9B31m)"},
      {"C1 NEL as UTF-8", "a\xc2\x85z", R"(a\u0085z)", R"(a\xC2\x85z)"},
      {"8-bit CSI", "\x9b" "31m", R"(\x9B31m)", R"(\x9B31m)"},
      {"stray continuation", "\x80x", R"(\x80x)", R"(\x80x)"},
      {"overlong slash", "\xc0\xaf", R"(\xC0\xAF)", R"(\xC0\xAF)"},
      {"overlong three bytes", "\xe0\x80\xaf", R"(\xE0\x80\xAF)", R"(\xE0\x80\xAF)"},
      {"surrogate", "\xed\xa0\x80", R"(\xED\xA0\x80)", R"(\xED\xA0\x80)"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", R"(\xF4\x90\x80\x80)", R"(\xF4\x90\x80\x80)"},
      {"cut off at the end", "ok\xe2\x82", R"(ok\xE2\x82)", R"(ok\xE2\x82)"},
      {"cut off before ASCII", "\xe2\x82" "A", R"(\xE2\x82A)", R"(\xE2\x82A)"},
      {"lead byte FF", "\xff\xfe", R"(\xFF\xFE)", R"(\xFF\xFE)"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(winuser::terminal_text(c.bytes, Charset::utf8), c.utf8) << c.what;
    EXPECT_EQ(winuser::terminal_text(c.bytes, Charset::ascii), c.ascii) << c.what;
  }
  // Measured under a locale of its own: the process keeps the C locale.
  EXPECT_EQ(MB_CUR_MAX, 1u);
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

TEST(TerminalText, CountsColumnsByCharacter) {
  EXPECT_EQ(winuser::terminal_columns("", Charset::utf8), 0u);
  EXPECT_EQ(winuser::terminal_columns("caf\xc3\xa9", Charset::utf8), 4u);
  EXPECT_EQ(winuser::terminal_columns(R"(\x1B[0m)", Charset::utf8), 7u);
}

// Sets the three variables (nullptr: unset) and asks for the charset.
winuser::Charset charset_with(const char* lc_all, const char* lc_ctype, const char* lang) {
  const std::pair<const char*, const char*> settings[] = {{"LC_ALL", lc_all}, {"LC_CTYPE", lc_ctype}, {"LANG", lang}};
  for (const auto& [name, value] : settings) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  return winuser::terminal_charset();
}

// A locale that is named but not installed counts as UTF-8 only where its
// name says so; any other stays ASCII, which every terminal shows safely.
TEST(TerminalCharset, IsTheNamedLocalesOrWhatTheNameSaysWhenThatIsNotInstalled) {
  const struct {
    const char* locale;
    Charset charset;
  } cases[] = {
      {"C.UTF-8", Charset::utf8},
      {"C.utf8", Charset::utf8},
      {"C", Charset::ascii},
      {"POSIX", Charset::ascii},
      {"xx_XX.UTF-8", Charset::utf8},  // none of the xx_XX ones is installed anywhere
      {"xx_XX.utf8@euro", Charset::utf8},
      {"xx_XX.ISO-8859-1", Charset::ascii},
      {"xx_XX", Charset::ascii},
      {"xx_XX@UTF-8", Charset::ascii},
  };
  for (const auto& c : cases) EXPECT_EQ(charset_with(c.locale, nullptr, nullptr), c.charset) << c.locale;
}

TEST(TerminalCharset, LcAllOverridesLcCtypeOverridesLang) {
  EXPECT_EQ(charset_with(nullptr, nullptr, nullptr), Charset::utf8);
  EXPECT_EQ(charset_with(nullptr, nullptr, "C"), Charset::ascii);
  EXPECT_EQ(charset_with(nullptr, "C.UTF-8", "C"), Charset::utf8);
  EXPECT_EQ(charset_with("POSIX", "C.UTF-8", "C.UTF-8"), Charset::ascii);
  EXPECT_EQ(charset_with("", "", "C.UTF-8"), Charset::utf8);  // set but empty counts as unset
}

}  // namespace
