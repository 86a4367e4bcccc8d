#include "date_text.h"

#include <cstdio>

#include "runtime/settings.h"

namespace runtime {

namespace {

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

// Any field beyond this is invalid as a month, day or year; holding it there
// keeps a long run of digits from overflowing.
constexpr int kFieldCap = 100000;

// A two-digit year lands in [epoch, epoch + 99].
int year_from_two_digits(int year, int epoch) {
  int full = epoch / 100 * 100 + year;
  if (full < epoch) full += 100;
  return full;
}

}  // namespace

std::string date_text(const Date& date) {
  if (date.is_empty()) return "  /  /  ";
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month() % 100, date.day() % 100, date.year() % 100);
  return text;
}

Date parse_date_text(std::string_view text) {
  int fields[3] = {0, 0, 0};  // month, day, year
  std::size_t at = 0;
  while (at < text.size() && !is_digit(text[at])) ++at;
  for (int field = 0; field < 3 && at < text.size(); ++field) {
    for (; at < text.size() && is_digit(text[at]); ++at) {
      if (fields[field] < kFieldCap) fields[field] = fields[field] * 10 + (text[at] - '0');
    }
    while (at < text.size() && !is_digit(text[at])) ++at;
  }
  const int month = fields[0];
  const int day = fields[1];
  int year = fields[2];
  if (year < 100) year = year_from_two_digits(year, settings().epoch);
  return Date::from_ymd(year, month, day).value_or(Date());
}

}  // namespace runtime
