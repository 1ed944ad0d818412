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
