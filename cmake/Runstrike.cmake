# rs_reuse_pch(TARGET): compile TARGET with rs_core's precompiled header instead of building its own.
function(rs_reuse_pch name)
  if(NOT name STREQUAL "rs_core")
    target_precompile_headers(${name} REUSE_FROM rs_core)
  endif()
endfunction()

# rs_module(NAME DIR [DEPS ...]): a static library of every .cpp under DIR.
function(rs_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT srcs)
    set(srcs "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  rs_reuse_pch(${name})
endfunction()

# rs_test(NAME DIR LIBS...): one GoogleTest binary of every .cpp under tests/DIR.
function(rs_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  rs_reuse_pch(${name})
  # Discovery splits a property's list at its semicolons, so each property carries one variable
  # (a list here set only the first, and every build tree shared one temporary directory).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "RS_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp"
               ENVIRONMENT_MODIFICATION "ALSOFT_DRIVERS=set:null")
endfunction()
