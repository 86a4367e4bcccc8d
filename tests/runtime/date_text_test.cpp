#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/date.h"
#include "runtime/functions.h"
#include "runtime/settings.h"

namespace {

using runtime::Date;
using runtime::Value;
using namespace std::string_literals;

Date ymd(int year, int month, int day) { return Date::from_ymd(year, month, day).value(); }

TEST(DateText, DtocWritesMonthDayAndTwoDigitYear) {
  const struct {
    Date date;
    const char* text;
  } cases[] = {
      {ymd(2010, 3, 26), "03/26/10"},
      {ymd(1999, 12, 31), "12/31/99"},
      {ymd(2000, 2, 29), "02/29/00"},
      {ymd(5, 1, 2), "01/02/05"},
      {Date(), "  /  /  "},
  };
  for (const auto& c : cases) EXPECT_EQ(runtime::DTOC(c.date), Value(c.text)) << c.date;
}

TEST(DateText, CtodParsesByDigitRuns) {
  const struct {
    std::string text;
    std::optional<Date> date;  // nullopt: the empty date
  } cases[] = {
      {"12/31/99", ymd(1999, 12, 31)},
      {"03/26/10", ymd(1910, 3, 26)},  // two-digit years fall in 1900 to 1999
      {"2/3/2010", ymd(2010, 2, 3)},
      {"02-03-99", ymd(1999, 2, 3)},
      {"  x02/03/99", ymd(1999, 2, 3)},     // anything before the first digit is skipped
      {"02 / 03 -- 99", ymd(1999, 2, 3)},   // a run of other bytes ends one field
      {"02/03/99/12", ymd(1999, 2, 3)},     // the run after the year ends the parse
      {"02/03/99 garbage", ymd(1999, 2, 3)},
      {"02/03", ymd(1900, 2, 3)},           // a year without digits is 0
      {"02/29/1996", ymd(1996, 2, 29)},
      {"02/29/2000", ymd(2000, 2, 29)},
      {"01/01/0100", ymd(100, 1, 1)},       // 100 and above stay as written
      {"12/31/9999", ymd(9999, 12, 31)},
      {"02/29/00", std::nullopt},           // 1900 is no leap year
      {"02/29/1900", std::nullopt},
      {"13/01/99", std::nullopt},
      {"00/10/99", std::nullopt},
      {"04/31/99", std::nullopt},
      {"01/00/99", std::nullopt},
      {"01/01/10000", std::nullopt},
      {"99999999999999999999/01/99", std::nullopt},
      {"01/01/99999999999999999999", std::nullopt},
      {"no digits", std::nullopt},
      {"", std::nullopt},
      {"  /  /  ", std::nullopt},
      {"\0"s "01/02/99", ymd(1999, 1, 2)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::CTOD(c.text), Value(c.date.value_or(Date()))) << '"' << c.text << '"';
  }
}

TEST(DateText, WrittenDatesReadBackAsTheSettingsDecide) {
  // The empty date survives the round trip; a date outside the 1900s
  // comes back in them.
  EXPECT_EQ(runtime::CTOD(runtime::DTOC(Date())), Value(Date()));
  EXPECT_EQ(runtime::CTOD(runtime::DTOC(ymd(1999, 12, 31))), Value(ymd(1999, 12, 31)));
  EXPECT_EQ(runtime::CTOD(runtime::DTOC(ymd(2010, 3, 26))), Value(ymd(1910, 3, 26)));
}

// Another date format in the settings: DTOC writes its fields in its order
// and widths, and CTOD reads them back in that order, two-digit years still
// in the epoch's hundred years.
TEST(DateText, DtocAndCtodFollowTheSettingsDateFormat) {
  const runtime::Settings saved = runtime::settings();
  const struct {
    const char* format;
    Date date;
    const char* text;
    Date read_back;
  } cases[] = {
      {"dd.mm.yyyy", ymd(2010, 3, 26), "26.03.2010", ymd(2010, 3, 26)},
      {"yy-mm-dd", ymd(2010, 3, 26), "10-03-26", ymd(1910, 3, 26)},
      {"dd.mm.yyyy", Date(), "  .  .    ", Date()},
      {"mm/dd", ymd(1999, 12, 31), "12/31", ymd(1900, 12, 31)},  // a year not named is 0
  };
  for (const auto& c : cases) {
    runtime::settings().date_format = c.format;
    EXPECT_EQ(runtime::DTOC(c.date), Value(c.text)) << c.format;
    EXPECT_EQ(runtime::CTOD(c.text), Value(c.read_back)) << c.format;
  }
  runtime::settings() = saved;
}

}  // namespace
