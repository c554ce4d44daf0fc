# The install step: included by the install script CMake writes (olvek_install.cmake), which
# sets OLVEK_INSTALLED and OLVEK_BUILD_DIR. Each file is written to a temporary name in its
# destination's folder and renamed onto the destination, so a file in use is replaced, never
# rewritten. Each goes into CMake's manifest and, as soon as it is in place, into the manifest
# of this prefix: an install that stops partway can still be uninstalled.
include("${CMAKE_CURRENT_LIST_DIR}/manifest.cmake")

get_filename_component(olvek_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

# Stops the install with `why` on a line of its own, as CMake's error would wrap it; what was
# placed before is in the manifest. (Functions, not macros: a macro would expand a "${" in a
# path.)
function(olvek_install_stopped why)
  message(NOTICE "${why}")
  message(FATAL_ERROR "The install stopped. Whatever it placed, make uninstall removes.")
endfunction()

function(olvek_install_failed destination why)
  olvek_install_stopped("Couldn't install ${destination}: ${why}")
endfunction()

# Puts the file or link `source` at `temporary`, made with `mode`'s permissions.
function(olvek_write_temporary source temporary mode destination)
  if(IS_DIRECTORY "${temporary}" AND NOT IS_SYMLINK "${temporary}")
    olvek_install_failed("${destination}"
      "a folder is in the way at ${temporary}. Remove it and install again.")
  endif()
  file(REMOVE "${temporary}")
  if(IS_SYMLINK "${source}")
    file(READ_SYMLINK "${source}" target)
    file(CREATE_LINK "${target}" "${temporary}" RESULT failed SYMBOLIC)
  else()
    file(COPY_FILE "${source}" "${temporary}" RESULT failed)
  endif()
  if(failed)
    olvek_install_failed("${destination}" "couldn't write ${temporary}: ${failed}")
  endif()
  if(NOT IS_SYMLINK "${source}")
    set(permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    if(mode STREQUAL PROGRAM)
      list(APPEND permissions OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
    endif()
    file(CHMOD "${temporary}" PERMISSIONS ${permissions})
  endif()
endfunction()

# Makes `folder` and the folders above it, in mkdir's words when it can't.
function(olvek_make_folder folder destination)
  if(IS_DIRECTORY "${folder}")
    return()
  endif()
  execute_process(COMMAND mkdir -p -- "${folder}" RESULT_VARIABLE failed ERROR_VARIABLE why
    ERROR_STRIP_TRAILING_WHITESPACE)
  if(failed)
    olvek_install_failed("${destination}" "couldn't make its folder: ${why}")
  endif()
endfunction()

# The manifest's entries with the line of `path` (if any) in place of its old one, written in
# full to a new file renamed over the old, so the manifest is never found half written.
function(olvek_record entries_var line path)
  set(kept "")
  set(rest "${${entries_var}}")
  while(NOT rest STREQUAL "")
    olvek_split_first(entry rest "${rest}" "\n")
    olvek_split_first(fingerprint listed "${entry}" " ")
    if(NOT listed STREQUAL path)
      string(APPEND kept "${entry}\n")
    endif()
  endwhile()
  string(APPEND kept "${line}\n")
  file(WRITE "${olvek_manifest}.writing"
    "# Installed with DESTDIR=$ENV{DESTDIR} into ${olvek_prefix}\n${kept}")
  file(RENAME "${olvek_manifest}.writing" "${olvek_manifest}")
  set(${entries_var} "${kept}" PARENT_SCOPE)
endfunction()

# The manifest holds a path a line, and CMake splits its lists at ";".
if(olvek_prefix MATCHES "[;\n]")
  olvek_install_stopped("Couldn't install into \"${olvek_prefix}\": a prefix holding \";\" or \
a line feed can't be recorded for the uninstall. Choose a prefix without them.")
endif()
olvek_manifest_file(olvek_manifest "${OLVEK_BUILD_DIR}" "${olvek_prefix}")
# An earlier install into this prefix may have written files this one doesn't: they stay listed.
olvek_manifest_entries(olvek_entries "${olvek_manifest}")

while(OLVEK_INSTALLED)
  list(POP_FRONT OLVEK_INSTALLED olvek_source olvek_path olvek_mode)
  set(olvek_path "${olvek_prefix}/${olvek_path}")
  set(olvek_destination "$ENV{DESTDIR}${olvek_path}")
  get_filename_component(olvek_folder "${olvek_destination}" DIRECTORY)
  get_filename_component(olvek_name "${olvek_destination}" NAME)
  set(olvek_temporary "${olvek_folder}/.${olvek_name}.installing")
  message(STATUS "Installing: ${olvek_destination}")
  olvek_make_folder("${olvek_folder}" "${olvek_destination}")
  olvek_write_temporary("${olvek_source}" "${olvek_temporary}" "${olvek_mode}"
    "${olvek_destination}")
  olvek_fingerprint(olvek_fingerprint "${olvek_temporary}")
  file(RENAME "${olvek_temporary}" "${olvek_destination}" RESULT olvek_failed)
  if(olvek_failed)
    file(REMOVE "${olvek_temporary}")
    olvek_install_failed("${olvek_destination}" "${olvek_failed}")
  endif()
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${olvek_path}")
  olvek_record(olvek_entries "${olvek_fingerprint} ${olvek_path}" "${olvek_path}")
endwhile()
