/*
 * Checks calendar dates by Gregorian leap-year rules; Date::from_ymd yields a date only for years
 * 0 to 9999.
 */
#include "runtime/date.h"

namespace runtime {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

std::optional<Date> Date::from_ymd(int year, int month, int day) {
  if (year < 0 || year > 9999) return std::nullopt;
  // Month 13 has 0 days here, so this test rejects bad months too.
  if (day < 1 || day > days_in_month(year, month)) return std::nullopt;
  return Date(year, month, day);
}

}  // namespace runtime
