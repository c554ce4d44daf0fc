# Removes the files an install wrote, as listed in its manifest, and nothing else: folders stay,
# since others may share them (bin, share/man/man1, the completion folders).
# The manifest lists the paths without DESTDIR: an install into a staging folder is removed by
# an uninstall with the same DESTDIR.
# Run with: [DESTDIR=<folder>] cmake -DMANIFEST=<install_manifest.txt> -P this
if(NOT DEFINED MANIFEST)
  message(FATAL_ERROR "uninstall: MANIFEST is not set")
endif()
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "uninstall: ${MANIFEST} not found; nothing was installed from this build")
endif()

file(STRINGS "${MANIFEST}" installed)
foreach(path IN LISTS installed)
  set(file "$ENV{DESTDIR}${path}")
  # A link is removed as itself, even when what it points to is already gone.
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    if(IS_DIRECTORY "${file}" AND NOT IS_SYMLINK "${file}")
      message(WARNING "uninstall: ${file} is a folder now; left alone")
      continue()
    endif()
    file(REMOVE "${file}")
    message(STATUS "Removed ${file}")
  endif()
endforeach()
