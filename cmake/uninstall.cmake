# Removes what an install into PREFIX (under the same DESTDIR) wrote, as that prefix's manifest
# in BUILD_DIR lists it, and nothing else: a file changed since, or a folder now at its path, is
# left alone, and folders stay, since others may share them (bin, share/man/man1, the
# completion folders).
# Run with: [DESTDIR=<folder>] cmake -DBUILD_DIR=<build folder> -DPREFIX=<prefix> -P this
include("${CMAKE_CURRENT_LIST_DIR}/manifest.cmake")
if(NOT DEFINED BUILD_DIR OR NOT DEFINED PREFIX)
  message(FATAL_ERROR "uninstall: give -DBUILD_DIR=<build folder> -DPREFIX=<prefix>")
endif()
get_filename_component(prefix "${PREFIX}" ABSOLUTE)
olvek_manifest_file(manifest "${BUILD_DIR}" "${prefix}")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR
    "uninstall: nothing was installed into ${PREFIX} from ${BUILD_DIR} (no ${manifest})")
endif()

olvek_manifest_entries(entries "${manifest}")
while(NOT entries STREQUAL "")
  olvek_split_first(line entries "${entries}" "\n")
  olvek_split_first(written path "${line}" " ")
  string(FIND "${path}" "${prefix}/" at)
  if(NOT at EQUAL 0)
    # Only a damaged manifest lists one; whatever it names is no file of this install.
    message(NOTICE "uninstall: ${manifest} lists \"${line}\", not below ${prefix}; left alone")
    continue()
  endif()
  set(file "$ENV{DESTDIR}${path}")
  olvek_fingerprint_matches(ours "${file}" "${written}")
  if(ours)
    file(REMOVE "${file}")
    message(STATUS "Removed ${file}")
  elseif(IS_DIRECTORY "${file}" AND NOT IS_SYMLINK "${file}")
    message(NOTICE "uninstall: ${file} is a folder now; left alone")
  elseif(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(NOTICE "uninstall: ${file} has changed since the install; left alone")
  endif()
endwhile()
file(REMOVE "${manifest}")
