# Build conventions shared by every folder: one static library per source folder (its *.cpp files),
# one test binary per test folder, warnings as errors in our own code, optional sanitizers.

set(KZ_WARNINGS -Wall -Wextra -Wno-multichar)
if(KZ_WERROR)
  list(APPEND KZ_WARNINGS -Werror)
endif()

if(KZ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# The libraries the fuzz targets call carry libFuzzer's coverage too, or a run sees nothing beyond the target's
# own file. Their hooks come from the sanitizers' runtime in every binary that is not a fuzzer.
if(KZ_FUZZ)
  if(NOT KZ_SANITIZE)
    message(FATAL_ERROR "KZ_FUZZ needs KZ_SANITIZE: the sanitizers' runtime serves the coverage hooks of the tests")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(KZ_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Every include is written from the source root: #include "Zub/FrameWork/ZubTextOut.h".
function(kz_apply_common target)
  target_compile_options(${target} PRIVATE ${KZ_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
endfunction()

# kz_library(<name> [DEPS <targets>...] [SOURCES <extra files>...])
# Takes every .cpp of the calling folder; a folder without sources yet becomes an interface library.
function(kz_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND sources ${ARG_SOURCES})
  if(sources)
    add_library(${name} STATIC ${sources})
    kz_apply_common(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# kz_test(<name> [DEPS <targets>...] [TIMEOUT <seconds>] [SOURCES <extra files>...])
# One test binary from every .cpp of the calling folder, with the common test main.
function(kz_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND sources ${ARG_SOURCES})
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${sources})
  kz_apply_common(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kz_test_support GTest::gtest GTest::gmock)
  # Tests of anything with windows, menus or dialogs read the bundle's compiled resources.
  if(TARGET bundle_resources)
    add_dependencies(${name} bundle_resources)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# kz_test_program(<test binary> <name> <source> DEPS <targets>... DEFINE <macro>)
# A small program that the tests of <test binary> start as a process of its own; its path is <macro>.
function(kz_test_program test name source)
  cmake_parse_arguments(ARG "" "DEFINE" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  kz_apply_common(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(TARGET ${test})
    add_dependencies(${test} ${name})
    target_compile_definitions(${test} PRIVATE ${ARG_DEFINE}="$<TARGET_FILE:${name}>")
  endif()
endfunction()
