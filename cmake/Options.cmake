# quelvar::options: what each target of ours compiles and links with (the
# warnings, and the sanitizers or fuzzing instrumentation where the build
# asks for them). Every library, program, test, probe, benchmark and fuzz
# target links it PRIVATE; nothing else gets these flags.
include(${CMAKE_CURRENT_LIST_DIR}/Warnings.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Sanitizers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Fuzzing.cmake)

add_library(quelvar_options INTERFACE)
add_library(quelvar::options ALIAS quelvar_options)
target_link_libraries(quelvar_options INTERFACE quelvar::warnings quelvar::sanitizers quelvar::fuzzing)

# Stops the configuration at a target under `directory` that compiles code
# without quelvar::options: such a target would quietly build without the
# warnings and sanitizers, and a fault in it would go unseen.
function(quelvar_check_options directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(libraries ${target} LINK_LIBRARIES)
      if(NOT "quelvar::options" IN_LIST libraries)
        message(FATAL_ERROR "${target} (${directory}) does not link quelvar::options: "
                            "add target_link_libraries(${target} PRIVATE quelvar::options)")
      endif()
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    quelvar_check_options(${subdirectory})
  endforeach()
endfunction()
