/*
 * Keeps the one process-wide settings object, which callers change in place.
 */
#include "runtime/settings.h"

namespace runtime {

Settings& settings() {
  static Settings process_settings;
  return process_settings;
}

}  // namespace runtime
