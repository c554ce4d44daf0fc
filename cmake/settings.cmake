# Flags every target of ours shares: warnings, and the sanitizers of the asan build.
add_library(olvek_settings INTERFACE)
target_compile_options(olvek_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast)
# GCC 12 warns falsely about overlapping copies in plain std::string concatenation at -O2.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(olvek_settings INTERFACE -Wno-restrict)
endif()
# GCC 12 also warns falsely about such concatenation in code read from a precompiled header,
# though not in the same code read from the standard headers: the targets that use one (the
# tests and the stand-in) add these.
set(olvek_precompiled_options)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(olvek_precompiled_options -Wno-stringop-overflow -Wno-array-bounds)
endif()
if(OLVEK_WERROR)
  target_compile_options(olvek_settings INTERFACE -Werror)
endif()
if(OLVEK_SANITIZE)
  target_compile_options(olvek_settings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(olvek_settings INTERFACE -fsanitize=address,undefined)
endif()
# The standard library's own checks (bounds, empty optionals, ...): libstdc++'s assertions, and
# libc++'s hardening mode, which libc++ 18 and later read and older ones ignore. Not the older
# _LIBCPP_ENABLE_ASSERTIONS: libc++ 18 warns that it is deprecated, and warnings are errors.
# Asked of the library itself, not of the system: a Mac's is libc++, and so is a Linux build's
# with -stdlib=libc++.
include(CheckCXXSymbolExists)
check_cxx_symbol_exists(_LIBCPP_VERSION version OLVEK_LIBCXX)
if(CMAKE_BUILD_TYPE STREQUAL "Debug" OR OLVEK_SANITIZE)
  target_compile_definitions(olvek_settings INTERFACE _GLIBCXX_ASSERTIONS)
  if(OLVEK_LIBCXX)
    target_compile_definitions(olvek_settings INTERFACE
      _LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_EXTENSIVE)
  endif()
endif()

# The release program on Linux links statically as a position-independent executable: no shared
# C++ runtime to load and relocate at every start, and addresses stay randomised. It is safe
# because the tool uses no name services, dlopen or iconv. Dropping the unused sections of the
# static runtime leaves fewer pages to fault in at start. Everything linked in must be
# position-independent, which not every compiler makes by default. macOS links as its
# toolchain does.
set(olvek_static_pie OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT OLVEK_SANITIZE)
  set(olvek_static_pie ON)
  target_compile_options(olvek_settings INTERFACE -fPIE)
endif()
# Links the program `target` as the release build wants it.
function(olvek_link_release target)
  if(olvek_static_pie)
    target_link_options(${target} PRIVATE -static-pie -Wl,--gc-sections)
  endif()
  # No debug map on macOS: a release build has no debug information for it to point at, and it
  # records each object file's time, so no two builds of the same sources would be the same.
  if(APPLE AND CMAKE_BUILD_TYPE STREQUAL "Release")
    target_link_options(${target} PRIVATE -Wl,-S)
  endif()
endfunction()
