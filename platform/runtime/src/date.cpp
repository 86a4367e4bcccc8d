#include "runtime/date.h"

#include <chrono>

namespace runtime {

std::optional<Date> Date::from_ymd(int year, int month, int day) {
  if (year < 0 || year > 9999) return std::nullopt;
  // Kept within a month's and a day's range before the conversion: chrono
  // leaves a month or day above 255 unspecified.
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) return std::nullopt;
  return Date(year, month, day);
}

}  // namespace runtime
