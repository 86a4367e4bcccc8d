# The fuzzing build: libFuzzer drives the targets of tests/fuzz. Every target
# of ours is compiled with libFuzzer's coverage hooks and both sanitizers
# (quelvar::fuzzing, part of quelvar::options), so a fault anywhere below a
# fuzz target stops the run there; only the fuzz targets themselves link
# libFuzzer's driver and main (quelvar::fuzzer). UndefinedBehaviorSanitizer
# must not recover, or libFuzzer would never see its findings as crashes.
add_library(quelvar_fuzzing INTERFACE)
add_library(quelvar::fuzzing ALIAS quelvar_fuzzing)
add_library(quelvar_fuzzer INTERFACE)
add_library(quelvar::fuzzer ALIAS quelvar_fuzzer)
if(QUELVAR_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzzers need clang and its libFuzzer: configure with the fuzz preset")
  endif()
  target_compile_options(quelvar_fuzzing INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(quelvar_fuzzing INTERFACE -fsanitize=address,undefined)
  target_link_options(quelvar_fuzzer INTERFACE -fsanitize=fuzzer)
endif()
