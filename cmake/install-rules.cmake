# The files an install writes, gathered while configuring and put in place by one install
# step (cmake/install.cmake), which writes each beside its destination and renames it there.
# A program that has run keeps its old file: the kernel caches a signature per file, and on
# macOS a file rewritten in place under that cache gets the new program killed.

# Installs `source` (a file, or a link copied as a link) as `destination` below the prefix;
# PROGRAM makes it executable. `source` may be a generator expression.
function(olvek_install source destination)
  cmake_parse_arguments(PARSE_ARGV 2 arg "PROGRAM" "" "")
  set(mode FILE)
  if(arg_PROGRAM)
    set(mode PROGRAM)
  endif()
  set_property(GLOBAL APPEND PROPERTY OLVEK_INSTALLED "${source}" "${destination}" ${mode})
endfunction()

# The one install step for everything olvek_install named, called once all are known.
function(olvek_install_step)
  get_property(installed GLOBAL PROPERTY OLVEK_INSTALLED)
  set(list "")
  foreach(word IN LISTS installed)
    string(APPEND list "\n  \"${word}\"")
  endforeach()
  set(step "${CMAKE_BINARY_DIR}/olvek_install.cmake")
  file(GENERATE OUTPUT "${step}" CONTENT
"# Written by CMake: what this build installs, as (source, destination, mode) triples.
set(OLVEK_BUILD_DIR \"${CMAKE_BINARY_DIR}\")
set(OLVEK_INSTALLED${list}\n)
include(\"${PROJECT_SOURCE_DIR}/cmake/install.cmake\")
")
  install(SCRIPT "${step}")
endfunction()
