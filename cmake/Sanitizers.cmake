# quelvar::sanitizers: the test build runs under AddressSanitizer and
# UndefinedBehaviorSanitizer; any report ends the test run with a failure.
add_library(quelvar_sanitizers INTERFACE)
add_library(quelvar::sanitizers ALIAS quelvar_sanitizers)
if(QUELVAR_SANITIZE)
  set(sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(quelvar_sanitizers INTERFACE ${sanitize_flags})
  target_link_options(quelvar_sanitizers INTERFACE ${sanitize_flags})
endif()
