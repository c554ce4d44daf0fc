# Cross-builds for macOS with zig's clang, libc++ and bundled macOS headers, so no Apple SDK
# is needed. Set OLVEK_MACOS_ARCH (arm64 or x86_64) and OLVEK_ZIG (the unpacked zig program);
# the oldest macOS to run on comes from macos-version.cmake.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OLVEK_MACOS_ARCH OLVEK_ZIG)

if(OLVEK_MACOS_ARCH STREQUAL "arm64")
  set(CMAKE_SYSTEM_PROCESSOR arm64)
  set(olvek_zig_arch aarch64)
elseif(OLVEK_MACOS_ARCH STREQUAL "x86_64")
  set(CMAKE_SYSTEM_PROCESSOR x86_64)
  set(olvek_zig_arch x86_64)
else()
  message(FATAL_ERROR "OLVEK_MACOS_ARCH must be arm64 or x86_64, not '${OLVEK_MACOS_ARCH}'")
endif()
if(NOT EXISTS "${OLVEK_ZIG}")
  message(FATAL_ERROR "OLVEK_ZIG must name the zig program (make check-macos fetches it)")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/macos-version.cmake")

# CMake wants one program per tool, so each zig subcommand gets a small script beside zig.
# zig keeps its cache (libc++ built for the target, ...) in the build folder too.
get_filename_component(olvek_zig_dir "${OLVEK_ZIG}" DIRECTORY)
set(olvek_target "${olvek_zig_arch}-macos.${CMAKE_OSX_DEPLOYMENT_TARGET}")
set(olvek_wrappers "${olvek_zig_dir}/wrappers/${olvek_target}")

function(olvek_zig_wrapper name command)
  # zig refuses -Wl,-v, which CMake's compiler detection passes to learn the linker.
  file(WRITE "${olvek_wrappers}/${name}.tmp"
    "#!/bin/sh\n"
    "export ZIG_GLOBAL_CACHE_DIR='${olvek_zig_dir}/../cache'\n"
    "for a do shift; [ \"$a\" = -Wl,-v ] || set -- \"$@\" \"$a\"; done\n"
    "exec '${OLVEK_ZIG}' ${command} \"$@\"\n")
  file(CHMOD "${olvek_wrappers}/${name}.tmp" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  file(RENAME "${olvek_wrappers}/${name}.tmp" "${olvek_wrappers}/${name}")
endfunction()
olvek_zig_wrapper(c++ "c++ -target ${olvek_target}")
olvek_zig_wrapper(cc "cc -target ${olvek_target}")  # for C checks in GoogleTest's build
olvek_zig_wrapper(ar ar)
olvek_zig_wrapper(ranlib ranlib)

set(CMAKE_CXX_COMPILER "${olvek_wrappers}/c++")
set(CMAKE_C_COMPILER "${olvek_wrappers}/cc")
set(CMAKE_AR "${olvek_wrappers}/ar" CACHE FILEPATH "zig ar")
set(CMAKE_RANLIB "${olvek_wrappers}/ranlib" CACHE FILEPATH "zig ranlib")

# Libraries and headers come only from where the build is told to look, never from this Linux
# machine's /usr; programs (cmake -E, ...) are this machine's own.
set(CMAKE_FIND_ROOT_PATH "${olvek_zig_dir}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zig's compiler driver can't write a precompiled header. Without one, this build also shows any
# file that leans on what the precompiled header of the native build brings in.
set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
