#include "date_text.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace runtime {

namespace {

enum Field : std::size_t { kMonth, kDay, kYear };

// The field a format letter stands for; nothing for a separator.
std::optional<Field> field_of(char letter) {
  switch (letter) {
    case 'm': return kMonth;
    case 'd': return kDay;
    case 'y': return kYear;
    default: return std::nullopt;
  }
}

int field_value(const Date& date, Field field) {
  switch (field) {
    case kMonth: return date.month();
    case kDay: return date.day();
    case kYear: return date.year();
  }
  return 0;
}

// The value's last `width` digits, with zeros in front as needed.
std::string last_digits(int value, std::size_t width) {
  std::string digits(width, '0');
  for (std::size_t at = width; at > 0 && value > 0; --at, value /= 10) {
    digits[at - 1] = static_cast<char>('0' + value % 10);
  }
  return digits;
}

// The fields in the order of their first runs in the format, each once.
std::vector<Field> field_order(std::string_view format) {
  std::vector<Field> order;
  for (char letter : format) {
    const std::optional<Field> field = field_of(letter);
    if (field && std::find(order.begin(), order.end(), *field) == order.end()) order.push_back(*field);
  }
  return order;
}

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

std::string date_text(const Date& date, std::string_view format) {
  std::string text;
  for (std::size_t at = 0; at < format.size();) {
    const std::optional<Field> field = field_of(format[at]);
    if (!field) {
      text += format[at++];
      continue;
    }
    std::size_t width = 1;
    while (at + width < format.size() && format[at + width] == format[at]) ++width;
    at += width;
    text += date.is_empty() ? std::string(width, ' ') : last_digits(field_value(date, *field), width);
  }
  return text;
}

Date parse_date_text(std::string_view text, std::string_view format, int epoch) {
  int fields[3] = {0, 0, 0};  // by Field
  std::size_t at = 0;
  while (at < text.size() && !is_digit(text[at])) ++at;
  for (const Field field : field_order(format)) {
    if (at == text.size()) break;
    for (; at < text.size() && is_digit(text[at]); ++at) {
      if (fields[field] < kFieldCap) fields[field] = fields[field] * 10 + (text[at] - '0');
    }
    while (at < text.size() && !is_digit(text[at])) ++at;
  }
  int year = fields[kYear];
  if (year < 100) year = year_from_two_digits(year, epoch);
  return Date::from_ymd(year, fields[kMonth], fields[kDay]).value_or(Date());
}

}  // namespace runtime
