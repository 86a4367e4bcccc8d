/*
 * Folds names for comparison and cuts sub-key paths into levels, which are views into the caller's
 * path and so are valid just as long as it is.
 */
#include "names.h"

#include <algorithm>
#include <cstring>

#include "text/ascii.h"

namespace winreg {

std::string fold(std::string_view name) { return text::upper_ascii(name); }

LONG split_path(const char* path, std::vector<std::string_view>& levels) {
  levels.clear();
  if (path == nullptr) return ERROR_SUCCESS;
  std::string_view rest(path, std::strlen(path));
  if (!rest.empty() && rest.front() == '\\') return ERROR_BAD_PATHNAME;
  while (!rest.empty()) {
    std::size_t cut = std::min(rest.find('\\'), rest.size());
    std::string_view level = rest.substr(0, cut);
    if (level.size() > kMaxKeyNameBytes) return ERROR_INVALID_PARAMETER;
    levels.push_back(level);
    rest.remove_prefix(cut);
    rest.remove_prefix(std::min(rest.find_first_not_of('\\'), rest.size()));
  }
  return ERROR_SUCCESS;
}

}  // namespace winreg
