# The test build runs under AddressSanitizer and UndefinedBehaviorSanitizer;
# any report ends the test run with a failure.
if(QUELVAR_SANITIZE)
  set(sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitize_flags})
  add_link_options(${sanitize_flags})
endif()
