# Release builds: buffer-overflow checks in the C library's functions, stack canaries, and on
# Linux a relocation table that is bound at start-up and then made read-only. The sanitizer
# and fuzz builds keep their own instrumentation and get none of this.
set(OLVEK_HARDENED OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT OLVEK_SANITIZE AND NOT OLVEK_FUZZ)
  set(OLVEK_HARDENED ON)
  # Level 3 needs GCC 12 or clang 9; below that the C library warns and falls back to 2.
  set(fortify_level 3)
  if((CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 12)
     OR (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 9))
    set(fortify_level 2)
  endif()
  # A toolchain may already define the macro at another level: undefine it first.
  target_compile_options(olvek_settings INTERFACE
    -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${fortify_level} -fstack-protector-strong)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(olvek_settings INTERFACE -Wl,-z,relro -Wl,-z,now)
  endif()
endif()
