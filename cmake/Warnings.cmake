# quelvar::warnings: the same strict warnings, as errors, for every target of
# ours. Other projects' headers (GoogleTest, GTK, SQLite, Google Benchmark)
# come from imported targets as system headers, so these never judge them.
add_library(quelvar_warnings INTERFACE)
add_library(quelvar::warnings ALIAS quelvar_warnings)
if(MSVC)
  target_compile_options(quelvar_warnings INTERFACE /W4 /WX)
else()
  target_compile_options(quelvar_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)
endif()
