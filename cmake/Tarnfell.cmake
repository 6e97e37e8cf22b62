# Adds every direct child folder of AREA that has a CMakeLists.txt, so that a
# module brings its own build file and nobody edits a shared list.
function(tf_add_children area)
  set(base "${PROJECT_SOURCE_DIR}/${area}")
  if(EXISTS "${base}/CMakeLists.txt")
    add_subdirectory("${base}" "${CMAKE_BINARY_DIR}/${area}")
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${base}" "${base}/*")
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY "${base}/${child}" AND EXISTS "${base}/${child}/CMakeLists.txt")
      add_subdirectory("${base}/${child}" "${CMAKE_BINARY_DIR}/${area}/${child}")
    endif()
  endforeach()
endfunction()

# A module library: tf_add_library(NAME SOURCES ... DEPS ...)
function(tf_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# A GoogleTest executable whose cases become ctest tests labelled LABEL.
function(tf_add_test name)
  cmake_parse_arguments(A "" "LABEL;TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} tests_common GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${A_LABEL};${A_LABELS}" TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "TARNFELL_ASSETS=${PROJECT_SOURCE_DIR}/assets")
endfunction()

# A libFuzzer target (fuzz preset, clang): tf_add_fuzzer(NAME SOURCES ... DEPS ...)
# Its name must start with fuzz_; scripts/fuzz-smoke runs every one briefly,
# seeded from fuzz/corpus/<name without fuzz_> when that folder exists.
if(TARNFELL_FUZZ AND NOT TARGET fuzzers)
  add_custom_target(fuzzers)
endif()
function(tf_add_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  add_dependencies(fuzzers ${name})
endfunction()

# A Google Benchmark program. Its name must start with bench_. Run with
# --figures it prints each figure as "name: value" (scripts/bench does that).
function(tf_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()
