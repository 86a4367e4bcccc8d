// The date text of a date format such as "mm/dd/yy", the one the start-up
// sets: each run of the letter m, d or y stands for the month, the day or
// the year, and every other character is a separator.
#pragma once

#include <string>
#include <string_view>

#include "runtime/date.h"

namespace runtime {

// The format with each run of letters replaced by as many of its field's
// last digits, zero-padded, so that "mm/dd/yy" gives "03/26/10". The empty
// date has blanks in place of the digits: "  /  /  ".
std::string date_text(const Date& date, std::string_view format);

// Fields in the order the format names them: month, day and year for
// "mm/dd/yy". Anything before the first digit is skipped; each run of
// digits fills the next field and a run of other bytes ends it; the run
// after the last field ends the parse. A field without digits is 0, and so
// is a field the format does not name. A year of 0 to 99 falls in the
// hundred years from `epoch`. A date that does not exist gives the empty
// date.
Date parse_date_text(std::string_view text, std::string_view format, int epoch);

}  // namespace runtime
