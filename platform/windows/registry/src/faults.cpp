/*
 * Keeps a process-wide list of failures that tests ask for and counts calls down to them. Entries
 * come from schedule_failure, directly or through the text list, and take_failure uses them up as
 * calls are made. Without WINREG_TEST_SEAM the same functions do nothing.
 */
#include "faults.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace winreg {

#ifdef WINREG_TEST_SEAM

namespace {

struct Pending {
  std::string function;
  unsigned remaining;  // calls of `function` until the failing one, itself included
  LONG status;
};

std::vector<Pending>& pending() {
  static std::vector<Pending> list;
  return list;
}

template <typename Number>
bool parse(std::string_view text, Number& number) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be the number: "5x" and an empty text are both refused.
  return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

bool take_failure(const char* function, LONG& status) {
  bool fail = false;
  auto& list = pending();
  for (auto it = list.begin(); it != list.end();) {
    // Only a matching name counts down. Entries for one function count independently, so nth 1 and
    // nth 3 fail its first and third calls.
    if (it->function == function && --it->remaining == 0) {
      // When two entries fall due on the same call, the one scheduled first gives the status and
      // both are dropped.
      if (!fail) status = it->status;
      fail = true;
      it = list.erase(it);
    } else {
      ++it;
    }
  }
  return fail;
}

void schedule_failure(const char* function, unsigned nth, LONG status) {
  // An nth of 0 would wrap round at the first countdown instead of reaching zero.
  if (function == nullptr || nth == 0) return;
  pending().push_back({function, nth, status});
}

void schedule_failures(const char* list) {
  if (list == nullptr) return;
  std::string_view rest(list);
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view entry = rest.substr(0, comma);
    // Moved on before the entry is checked, so that each continue below goes to the next entry.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    std::size_t first = entry.find(':');
    std::size_t second = first == std::string_view::npos ? first : entry.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    unsigned nth = 0;
    LONG status = 0;
    if (!parse(entry.substr(first + 1, second - first - 1), nth)) continue;
    if (!parse(entry.substr(second + 1), status)) continue;
    schedule_failure(std::string(entry.substr(0, first)).c_str(), nth, status);
  }
}

void forget_failures() { pending().clear(); }

#else

bool take_failure(const char*, LONG&) { return false; }
void schedule_failure(const char*, unsigned, LONG) {}
void schedule_failures(const char*) {}
void forget_failures() {}

#endif

}  // namespace winreg
