# Shared helpers for the project's targets.

# Warnings on our own code (third-party headers come in as system includes); errors when
# HOUSECAT_WERROR is on, as CI sets it, so that a newcomer's other compiler still builds.
function(housecat_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(HOUSECAT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(HOUSECAT_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's sanitizer instrumentation makes -Wmaybe-uninitialized fire inside standard headers.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# housecat_library(NAME SOURCES ... DEPS ...): a static library of ours, includable as
# "engine/<folder>/File.h" from the project root.
function(housecat_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  housecat_warnings(${name})
endfunction()

# housecat_test(NAME SOURCES ... DEPS ... [TIMEOUT SECONDS]): a GoogleTest executable registered
# with CTest; each test may run for TIMEOUT seconds (120 unless given).
function(housecat_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} housecat_testsupport GTest::gtest GTest::gmock)
  housecat_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
