# Removes what an install into PREFIX (under the same DESTDIR) wrote, as that prefix's manifest
# in BUILD_DIR lists it, and nothing else: a file changed since, or a folder now at its path, is
# left alone, and folders stay, since others may share them (bin, share/man/man1, the
# completion folders).
# Run with: [DESTDIR=<folder>] cmake -DBUILD_DIR=<build folder> -DPREFIX=<prefix> -P this
include("${CMAKE_CURRENT_LIST_DIR}/manifest.cmake")
if(NOT DEFINED BUILD_DIR OR NOT DEFINED PREFIX)
  message(FATAL_ERROR "uninstall: give -DBUILD_DIR=<build folder> -DPREFIX=<prefix>")
endif()
olvek_manifest_file(manifest "${BUILD_DIR}" "${PREFIX}")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR
    "uninstall: nothing was installed into ${PREFIX} from ${BUILD_DIR} (no ${manifest})")
endif()

file(STRINGS "${manifest}" installed REGEX "^[^#]")
foreach(line IN LISTS installed)
  string(REGEX MATCH "^[^ ]+" written "${line}")
  string(REGEX REPLACE "^[^ ]+ " "" path "${line}")
  set(file "$ENV{DESTDIR}${path}")
  olvek_fingerprint(now "${file}")
  if(now STREQUAL "none")
    if(IS_DIRECTORY "${file}")
      message(NOTICE "uninstall: ${file} is a folder now; left alone")
    endif()
  elseif(NOT now STREQUAL written)
    message(NOTICE "uninstall: ${file} has changed since the install; left alone")
  else()
    file(REMOVE "${file}")
    message(STATUS "Removed ${file}")
  endif()
endforeach()
file(REMOVE "${manifest}")
