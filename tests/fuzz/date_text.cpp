// Date texts from outside: whatever bytes CTOD is given, it gives a valid
// date or the empty date, the one its parsing rules name; and a date that
// DTOC writes reads back as the same month and day in 19yy (the year's last
// two digits), or as the empty date when that day does not exist then.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "input.h"
#include "runtime/date.h"
#include "runtime/functions.h"
#include "runtime/value.h"

namespace {

struct Ymd {
  std::int64_t year, month, day;
};

bool leap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int64_t month_length(std::int64_t year, std::int64_t month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

std::optional<Ymd> valid(Ymd date) {
  if (date.year < 0 || date.year > 9999) return std::nullopt;
  if (date.day < 1 || date.day > month_length(date.year, date.month)) return std::nullopt;
  return date;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// The date a text names: month, day and year in that order, each a run of
// digits; whatever else stands between them only separates. Digits beyond
// any valid field are held at a bound that is still invalid.
std::optional<Ymd> expected_date(std::string_view text) {
  constexpr std::int64_t kBound = 1'000'000;
  std::int64_t fields[3] = {0, 0, 0};
  std::size_t at = 0;
  for (int field = 0; field < 3; ++field) {
    while (at < text.size() && !digit(text[at])) ++at;
    for (; at < text.size() && digit(text[at]); ++at) {
      fields[field] = std::min(kBound, fields[field] * 10 + (text[at] - '0'));
    }
  }
  std::int64_t year = fields[2];
  if (year <= 99) year += 1900;
  return valid({year, fields[0], fields[1]});
}

void check_is_date(const runtime::Value& result, const std::string& from) {
  FUZZ_CHECK(result.is_date(), "CTOD(" << fuzz::shown(from) << ") gave " << result);
  const runtime::Date date = result.date();
  if (date.is_empty()) return;
  FUZZ_CHECK(valid({date.year(), date.month(), date.day()}).has_value(),
             "CTOD(" << fuzz::shown(from) << ") gave the invalid date " << result);
}

void check_parse(const std::string& text) {
  const runtime::Value result = runtime::CTOD(text);
  check_is_date(result, text);
  const runtime::Date date = result.date();
  const std::optional<Ymd> expected = expected_date(text);
  if (!expected) {
    FUZZ_CHECK(date.is_empty(), "CTOD(" << fuzz::shown(text) << ") gave " << result << ", not the empty date");
  } else {
    FUZZ_CHECK(!date.is_empty() && date.year() == expected->year && date.month() == expected->month &&
                   date.day() == expected->day,
               "CTOD(" << fuzz::shown(text) << ") gave " << result << ", not " << expected->year << "-"
                       << expected->month << "-" << expected->day);
  }
}

// DTOC's text, and what CTOD makes of it again.
void check_round_trip(const runtime::Date& date) {
  const runtime::Value written = runtime::DTOC(date);
  FUZZ_CHECK(written.is_text(), "DTOC(" << date << ") gave " << written);
  const std::string& text = written.text();
  if (date.is_empty()) {
    FUZZ_CHECK(text == "  /  /  ", "DTOC of the empty date gave " << fuzz::shown(text));
  } else {
    const bool shaped = text.size() == 8 && text[2] == '/' && text[5] == '/' && digit(text[0]) && digit(text[1]) &&
                        digit(text[3]) && digit(text[4]) && digit(text[6]) && digit(text[7]);
    FUZZ_CHECK(shaped, "DTOC(" << date << ") gave " << fuzz::shown(text));
  }

  const runtime::Value read = runtime::CTOD(written);
  check_is_date(read, text);
  if (date.is_empty()) {
    FUZZ_CHECK(read.date().is_empty(), "the empty date came back as " << read);
    return;
  }
  const std::optional<Ymd> expected = valid({1900 + date.year() % 100, date.month(), date.day()});
  if (!expected) {
    FUZZ_CHECK(read.date().is_empty(), date << " written as " << text << " came back as " << read);
  } else {
    FUZZ_CHECK(
        read.date().year() == expected->year && read.date().month() == date.month() && read.date().day() == date.day(),
        date << " written as " << text << " came back as " << read);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::string text = input.rest();
  check_parse(text);
  check_round_trip(runtime::CTOD(text).date());

  // The first bytes also name a date straight, so that every year from 0 to
  // 9999 goes through DTOC, not only those a text can reach.
  fuzz::Input straight(data, size);
  const int year = static_cast<int>(straight.u32() % 10000);
  const int month = straight.byte() % 12 + 1;
  const int day = straight.byte() % 31 + 1;
  if (const std::optional<runtime::Date> date = runtime::Date::from_ymd(year, month, day)) {
    check_round_trip(*date);
  }
  return 0;
}
