#include "kit/msgstop.h"

#include <charconv>
#include <string>

#include <windows.h>

#include "runtime/functions.h"

namespace {

// A value as the kit shows it in a box: a text as it is; a number in its
// shortest decimal form ("12", "2.5", "-0.125"); a date under the run-time's
// date format ("03/26/10"); a logical as ".T." or ".F."; nil as "NIL". A
// left-out argument shows as the empty text.
std::string box_text(const runtime::Argument& argument) {
  if (!argument.is_passed()) return "";
  const runtime::Value& value = argument.value();
  switch (value.kind()) {
    case runtime::Kind::text:
      return value.text();
    case runtime::Kind::integer:
      return std::to_string(value.integer());
    case runtime::Kind::floating: {
      char digits[400];  // the widest fixed form of a double is about 330
      const auto end = std::to_chars(digits, digits + sizeof digits, value.floating(), std::chars_format::fixed).ptr;
      return std::string(digits, end);
    }
    case runtime::Kind::date:
      return runtime::DTOC(value).text();
    case runtime::Kind::logical:
      return value.logical() ? ".T." : ".F.";
    case runtime::Kind::nil:
      return "NIL";
    case runtime::Kind::array:
      return "{array}";
    case runtime::Kind::object:
      return "{object}";
  }
  return "";
}

}  // namespace

runtime::Value MSGSTOP(const runtime::Arguments& arguments) {
  const std::string text = box_text(arguments.nth(1));
  const std::string title = arguments.count() == 2 ? box_text(arguments.nth(2)) : "Stop";
  // The box's answer tells nothing here: it has one button.
  MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), MB_ICONSTOP);
  return runtime::Value();
}
