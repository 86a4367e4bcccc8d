// The run-time's text and conversion functions that the system uses. Each
// takes and returns run-time values, as the run-time's own do.
#pragma once

#include "runtime/value.h"

namespace runtime {

// One-letter type code: "N" number (either form), "C" text, "D" date,
// "L" logical, "A" array, "O" object, "U" nil.
Value VALTYPE(const Value& value);

// A text of n blanks; the empty text for n of 0 or less.
Value SPACE(const Value& count);

// Every occurrence of `search` in `text` replaced by `replacement`.
Value STRTRAN(const Value& text, const Value& search, const Value& replacement);

// a to z become A to Z; every other byte stays as it is.
Value UPPER(const Value& text);

// A text's count of bytes, an array's count of elements; "BASE" 1111
// "Argument error" for anything else, nil included.
Value LEN(const Value& value);

// Date from a text, and text from a date, under the date format and epoch of
// the run-time's settings (as the start-up sets them: "mm/dd/yy", two-digit
// years in 1900 to 1999).
Value CTOD(const Value& text);
Value DTOC(const Value& date);

}  // namespace runtime
