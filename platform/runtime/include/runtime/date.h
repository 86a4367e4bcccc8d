// A calendar date of the run-time, or the empty date.
#pragma once

#include <compare>
#include <optional>

namespace runtime {

// A date of the proleptic Gregorian calendar in the years 0 to 9999, or the
// empty date, which is what a fresh Date holds.
class Date {
 public:
  Date() = default;

  // The date, or nothing when year, month and day do not name a valid date
  // in the years 0 to 9999.
  static std::optional<Date> from_ymd(int year, int month, int day);

  bool is_empty() const { return month_ == 0; }
  int year() const { return year_; }
  int month() const { return month_; }
  int day() const { return day_; }

  friend bool operator==(const Date&, const Date&) = default;

 private:
  Date(int year, int month, int day) : year_(year), month_(month), day_(day) {}

  int year_ = 0;
  int month_ = 0;  // 0 only in the empty date
  int day_ = 0;
};

}  // namespace runtime
