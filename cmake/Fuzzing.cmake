# The fuzzing build: libFuzzer drives the targets of tests/fuzz. Every
# library is compiled with libFuzzer's coverage hooks and both sanitizers, so
# a fault anywhere below a target stops the run there; only the targets
# themselves link libFuzzer's driver and main (tests/fuzz/CMakeLists.txt).
# UndefinedBehaviorSanitizer must not recover, or libFuzzer would never see
# its findings as crashes.
if(QUELVAR_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzzers need clang and its libFuzzer: configure with the fuzz preset")
  endif()
  set(QUELVAR_FUZZER_LINK_FLAGS -fsanitize=fuzzer)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
