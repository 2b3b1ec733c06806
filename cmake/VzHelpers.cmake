# Helpers shared by every CMakeLists of the project.

# Adds every immediate subdirectory of DIR (relative to the current source
# directory) that holds a CMakeLists.txt, in name order.
function(vz_add_subdirs dir)
  set(base ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT dir STREQUAL ".")
    set(base ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(EXISTS ${base}/CMakeLists.txt)
      add_subdirectory(${base})
      return()
    endif()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${base} ${base}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${base}/${child} AND EXISTS ${base}/${child}/CMakeLists.txt)
      add_subdirectory(${base}/${child})
    endif()
  endforeach()
endfunction()

# Test programs are mostly GoogleTest macro expansions: optimising them under the sanitizers about
# doubles the build time of a test and finds nothing more. The libraries under test keep the build
# type's level; this applies to what test programs and test support compile themselves.
set(VZ_TEST_COMPILE_OPTIONS $<$<CONFIG:Debug>:-O0>)

# Test programs link with lld where it is there: about a third of the default linker's time for a
# program with sanitizers and debug information, and there are hundreds of them.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VZ_HAVE_LLD)
if(VZ_HAVE_LLD)
  set(VZ_TEST_LINK_OPTIONS -fuse-ld=lld)
endif()

# vz_add_tests(LABEL <label> [LIBS ...] [SOURCES ...] [EXTRA ...])
# Builds one test program per *_test.cpp of the current directory (or per
# file in SOURCES), links GoogleTest (with gtest_main) and LIBS, and
# registers it with CTest under LABEL. EXTRA sources (shared fixtures) are
# compiled once for the call, into an object library every program of the
# call links; support shared across folders is a library of tests/support.
function(vz_add_tests)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "LIBS;SOURCES;EXTRA;INCLUDES" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "vz_add_tests needs LABEL")
  endif()
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(common_libs ${T_LIBS} GTest::gmock GTest::gtest Threads::Threads)
  set(includes ${CMAKE_SOURCE_DIR}/tests/support ${T_INCLUDES})
  set(defines VZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VZ_BIN_DIR="${VZ_BIN_DIR}")
  if(T_EXTRA)
    list(GET T_SOURCES 0 first)
    get_filename_component(first ${first} NAME_WE)
    set(extra test_${T_LABEL}_${first}_extra)
    add_library(${extra} OBJECT ${T_EXTRA})
    target_link_libraries(${extra} PUBLIC ${common_libs})
    target_include_directories(${extra} PRIVATE ${includes})
    target_compile_definitions(${extra} PRIVATE ${defines})
    target_compile_options(${extra} PRIVATE ${VZ_TEST_COMPILE_OPTIONS})
    list(PREPEND common_libs ${extra})
  endif()
  foreach(src ${T_SOURCES})
    get_filename_component(stem ${src} NAME_WE)
    set(exe test_${T_LABEL}_${stem})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${common_libs} GTest::gtest_main)
    target_include_directories(${exe} PRIVATE ${includes})
    target_compile_definitions(${exe} PRIVATE ${defines})
    target_compile_options(${exe} PRIVATE ${VZ_TEST_COMPILE_OPTIONS})
    target_link_options(${exe} PRIVATE ${VZ_TEST_LINK_OPTIONS})
    add_test(NAME ${exe} COMMAND ${exe} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${exe} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
  endforeach()
endfunction()

# vz_add_bench(NAME <name> SOURCES ... [LIBS ...])
function(vz_add_bench)
  cmake_parse_arguments(B "" "NAME" "LIBS;SOURCES;INCLUDES" ${ARGN})
  set(exe bench_${B_NAME})
  add_executable(${exe} ${B_SOURCES})
  target_link_libraries(${exe} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
  if(B_INCLUDES)
    target_include_directories(${exe} PRIVATE ${B_INCLUDES})
  endif()
  target_compile_definitions(${exe} PRIVATE VZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VZ_BIN_DIR="${VZ_BIN_DIR}")
endfunction()
