# What an install and the uninstall agree on: where the manifest of one prefix is kept, how a
# file is recognised as the one the install wrote, and how a manifest line is read.
#
# A manifest line is "<fingerprint> <path>", the path as installed without DESTDIR; it is split
# at its first space, since the path may hold more. A manifest is read as text, a line at a
# time, never as a CMake list, where a ";" or an unmatched "[" in a path would join or split
# lines.

# The manifest of the install into `prefix` under the current DESTDIR, in `build_dir`: one per
# DESTDIR and prefix, so an install elsewhere since doesn't lose it.
function(olvek_manifest_file out build_dir prefix)
  get_filename_component(prefix "${prefix}" ABSOLUTE)
  string(SHA256 hash "$ENV{DESTDIR}\n${prefix}")
  string(SUBSTRING "${hash}" 0 16 hash)
  set(${out} "${build_dir}/install_manifest-${hash}.txt" PARENT_SCOPE)
endfunction()

# What is at `path` now: "file:" and the SHA-256 of a file's bytes, "link:" and the SHA-256 of
# a link's target, or "none". The kind is part of it, so a file holding a link's target never
# passes for the link.
function(olvek_fingerprint out path)
  if(IS_SYMLINK "${path}")
    file(READ_SYMLINK "${path}" target)
    string(SHA256 hash "${target}")
    set(fingerprint "link:${hash}")
  elseif(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
    file(SHA256 "${path}" hash)
    set(fingerprint "file:${hash}")
  else()
    set(fingerprint none)
  endif()
  set(${out} "${fingerprint}" PARENT_SCOPE)
endfunction()

# The text of `manifest` without its comment lines, each line ending in a line feed; empty when
# there is none.
function(olvek_manifest_entries out manifest)
  set(entries "")
  if(EXISTS "${manifest}")
    file(READ "${manifest}" text)
    while(NOT text STREQUAL "")
      olvek_split_first(line text "${text}" "\n")
      if(NOT line STREQUAL "" AND NOT line MATCHES "^#")
        string(APPEND entries "${line}\n")
      endif()
    endwhile()
  endif()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# `text` split at the first `separator` (a manifest's text into a line and the rest, a line into
# its fingerprint and path) into what is before it and what is after it; all of
# `text` and nothing when it holds none.
function(olvek_split_first head_out tail_out text separator)
  string(FIND "${text}" "${separator}" at)
  if(at EQUAL -1)
    set(${head_out} "${text}" PARENT_SCOPE)
    set(${tail_out} "" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${text}" 0 ${at} head)
  math(EXPR after "${at} + 1")
  string(SUBSTRING "${text}" ${after} -1 tail)
  set(${head_out} "${head}" PARENT_SCOPE)
  set(${tail_out} "${tail}" PARENT_SCOPE)
endfunction()

# Whether the thing at `path` is the one `written` fingerprinted. A manifest from before the
# kind was part of the fingerprint holds the bare SHA-256 of a file's bytes or of "link " and a
# link's target; it is read as then, with that old form's one blind spot.
function(olvek_fingerprint_matches out path written)
  if(written MATCHES "^[0-9a-f]+$")
    if(IS_SYMLINK "${path}")
      file(READ_SYMLINK "${path}" target)
      string(SHA256 now "link ${target}")
    elseif(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
      file(SHA256 "${path}" now)
    else()
      set(now none)
    endif()
  else()
    olvek_fingerprint(now "${path}")
  endif()
  if(now STREQUAL written)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
