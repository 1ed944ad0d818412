# How the tree is built, the same in every folder:
# - A library is declared in the folder it is named after, with no sources:
#   `add_library(zol_NAME STATIC)` (OBJECT where no member may be dropped). That folder and
#   each child folder with sources of its own add them in their own CMakeLists.txt with
#   `target_sources(zol_NAME PRIVATE ...)`, one file a line.
# - Programs: zol_add_test (NAME_tests), zol_add_benchmark (bench_NAME) and
#   zol_add_fuzz_target (fuzz_NAME, with its replay NAME_fuzz_replay); the zol command and
#   its window program (zol_window, run as zol-window) are the others.
# - Target names: libraries zol_NAME, tests NAME_tests, benchmarks bench_NAME, fuzz programs
#   fuzz_NAME. Test, benchmark and fuzz folders are found by zol_add_child_folders.

# Adds every child folder of DIR that has a CMakeLists.txt, so that a new test or benchmark
# folder needs no edit of a shared file.
function(zol_add_child_folders dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# zol_add_test(NAME sources... LIBS libs... [PREFIX text]): one GoogleTest executable, its cases
# known to ctest (their names preceded by PREFIX, for a second build of the same cases).
function(zol_add_test name)
  cmake_parse_arguments(ARG "" "PREFIX" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} TEST_PREFIX "${ARG_PREFIX}" DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300)
endfunction()

# zol_add_benchmark(NAME sources... LIBS libs...): one Google Benchmark program.
function(zol_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name})
  target_sources(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# zol_add_fuzz_target(NAME SOURCES check sources... LIBS libraries...)
function(zol_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # An interface library: each program compiles the check itself, and libraries that bring
  # the accessory's objects (zol_accessory_full) reach the program, not an archive.
  set(sources "")
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${source})
  endforeach()
  add_library(${name}_fuzz_check INTERFACE)
  target_sources(${name}_fuzz_check INTERFACE ${sources})
  target_include_directories(${name}_fuzz_check INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_fuzz_check INTERFACE ${ARG_LIBS})
  if(BUILD_TESTING)
    add_executable(${name}_fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/support/replay_main.cpp)
    target_link_libraries(${name}_fuzz_replay PRIVATE ${name}_fuzz_check)
    add_test(NAME ${name}_fuzz_replay
             COMMAND ${name}_fuzz_replay ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
    set_tests_properties(${name}_fuzz_replay PROPERTIES TIMEOUT 120)
  endif()
  if(ZOL_FUZZ)
    add_executable(fuzz_${name} ${PROJECT_SOURCE_DIR}/fuzz/support/libfuzzer_main.cpp)
    target_link_libraries(fuzz_${name} PRIVATE ${name}_fuzz_check)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    # A short libFuzzer run from the seeds; what it finds goes to a scratch folder.
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/corpus_scratch)
    add_test(NAME fuzz_${name}_short
             COMMAND fuzz_${name} -max_total_time=10 ${CMAKE_CURRENT_BINARY_DIR}/corpus_scratch
                     ${CMAKE_CURRENT_SOURCE_DIR}/corpus
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
