# What an install and the uninstall agree on: where the manifest of one prefix is kept, and
# how a file is recognised as the one the install wrote.
#
# A manifest line is "<fingerprint> <path>", the path as installed without DESTDIR.

# The manifest of the install into `prefix` under the current DESTDIR, in `build_dir`: one per
# DESTDIR and prefix, so an install elsewhere since doesn't lose it.
function(olvek_manifest_file out build_dir prefix)
  get_filename_component(prefix "${prefix}" ABSOLUTE)
  string(SHA256 hash "$ENV{DESTDIR}\n${prefix}")
  string(SUBSTRING "${hash}" 0 16 hash)
  set(${out} "${build_dir}/install_manifest-${hash}.txt" PARENT_SCOPE)
endfunction()

# What is at `path` now: the SHA-256 of a file's bytes, or of a link's target.
function(olvek_fingerprint out path)
  if(IS_SYMLINK "${path}")
    file(READ_SYMLINK "${path}" target)
    string(SHA256 fingerprint "link ${target}")
  elseif(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
    file(SHA256 "${path}" fingerprint)
  else()
    set(fingerprint none)
  endif()
  set(${out} "${fingerprint}" PARENT_SCOPE)
endfunction()
