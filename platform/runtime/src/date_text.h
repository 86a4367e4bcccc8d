// The date text of the run-time's date format "mm/dd/yy", the only format
// the start-up sets and the only one the system uses.
#pragma once

#include <string>
#include <string_view>

#include "runtime/date.h"

namespace runtime {

// "mm/dd/yy": two digits each, the year's last two. The empty date is
// "  /  /  ": blanks for the digits, the separators kept.
std::string date_text(const Date& date);

// Fields in the order month, day, year. Anything before the first digit is
// skipped; each run of digits fills the next field and a run of other bytes
// ends it; the run after the year ends the parse. A field without digits is
// 0. A year of 0 to 99 falls in the hundred years from the settings' epoch.
// A date that does not exist gives the empty date.
Date parse_date_text(std::string_view text);

}  // namespace runtime
