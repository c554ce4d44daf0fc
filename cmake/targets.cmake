# The two kinds of target most folders make, so each CMakeLists.txt names only its sources and
# what they stand on. Every target gets the shared settings; a folder adds what only it needs
# (a definition, another include root) after the call.

# A static library of the sources, whose headers are included from src/ and whose users get
# the libraries it depends on.
function(olvek_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "olvek_library(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_DEPENDS} PRIVATE olvek_settings)
endfunction()

# A GoogleTest program of the sources, linked with what they test, whose cases CTest lists.
function(olvek_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "olvek_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_DEPENDS} olvek_settings GTest::gtest_main)
  gtest_discover_tests(${name})
endfunction()
