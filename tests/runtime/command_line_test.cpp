#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/startup.h"

namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandLine, SplitsAtBlanksTabsAndLineEndsOutsideQuotes) {
  const struct {
    std::string line;
    Words words;
  } cases[] = {
      {"", {}},
      {" \t\r\n ", {}},
      {"quelvar.exe", {"quelvar.exe"}},
      {"  a  b\tc\r\nd\n", {"a", "b", "c", "d"}},
      {"a \"b c\" d", {"a", "b c", "d"}},
      {"\"C:\\Program Files\\q.exe\" -x", {"C:\\Program Files\\q.exe", "-x"}},
      {"x\"y z\"w", {"xy zw"}},            // quotes inside a word join it
      {"a \"\" b", {"a", "", "b"}},         // a pair of quotes alone is an empty word
      {"\"tab\there\nline\"", {"tab\there\nline"}},
      {"a \"open to the end", {"a", "open to the end"}},  // a quote left open
      {"a \"", {"a", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(runtime::split_command_line(c.line), c.words) << '"' << c.line << '"';
}

TEST(SplitCommandLine, KeepsAtMost128Arguments) {
  std::string line;
  for (int i = 0; i < 200; ++i) line += "w" + std::to_string(i) + " ";
  const Words words = runtime::split_command_line(line);
  ASSERT_EQ(words.size(), runtime::kMaxArguments);
  EXPECT_EQ(words.front(), "w0");
  EXPECT_EQ(words.back(), "w127");
}

TEST(SplitCommandLine, ReadsNothingPastTheLine) {
  // The view ends inside a quoted word; the bytes after it are not the line.
  const std::string buffer = "a \"bc d\" e";
  EXPECT_EQ(runtime::split_command_line(std::string_view(buffer).substr(0, 5)), (Words{"a", "bc"}));
}

}  // namespace
