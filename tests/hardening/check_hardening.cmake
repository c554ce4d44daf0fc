# Reads the built program's ELF headers: a position-independent executable (type DYN, also for
# a static PIE), a read-only relocation segment, and every symbol bound at start-up.
# Run with: cmake -DREADELF=<readelf> -DPROGRAM=<file> -P this
foreach(var READELF PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_hardening: ${var} is not set")
  endif()
endforeach()

function(readelf option out)
  execute_process(COMMAND "${READELF}" -W ${option} "${PROGRAM}"
    OUTPUT_VARIABLE text ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READELF} ${option} ${PROGRAM} failed: ${error}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

readelf(--file-header header)
readelf(--program-headers segments)
readelf(--dynamic dynamic)

set(failures "")
if(NOT header MATCHES "Type: +DYN ")
  string(APPEND failures "\n  not position-independent (ELF type is not DYN)")
endif()
if(NOT segments MATCHES "GNU_RELRO")
  string(APPEND failures "\n  no GNU_RELRO segment")
endif()
# -z now shows as BIND_NOW in FLAGS, or as NOW in FLAGS_1.
if(NOT dynamic MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" AND NOT dynamic MATCHES "\\(FLAGS_1\\)[^\n]* NOW")
  string(APPEND failures "\n  symbols are not bound at start-up (no BIND_NOW)")
endif()
if(failures)
  message(FATAL_ERROR "${PROGRAM} is not hardened:${failures}")
endif()
message(STATUS "${PROGRAM}: PIE, full RELRO, BIND_NOW")
