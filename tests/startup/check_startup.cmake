# Reads the symbol table of the statically linked program: none of the set-ups that run at
# every start once linked in may be there. Each costs more than the rest of a short call.
# Run with: cmake -DREADELF=<readelf> -DPROGRAM=<file> -P this
foreach(var READELF PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_startup: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${READELF}" -W --syms "${PROGRAM}"
  OUTPUT_VARIABLE symbols ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} --syms ${PROGRAM} failed: ${error}")
endif()
if(NOT symbols MATCHES "[ \t]main\n")
  message(FATAL_ERROR "${PROGRAM} has no symbol table to read (stripped?)")
endif()

set(setups
  "_ZNSt8ios_base4InitC1Ev=the standard streams (std::cout and the rest)"
  "_ZNSt6locale13_S_initializeEv=the C++ locale, built by the first stream constructed"
  "__cpu_indicator_init=libgcc's CPU detection (__builtin_cpu_supports), a constructor")
set(failures "")
foreach(setup IN LISTS setups)
  string(REPLACE "=" ";" parts "${setup}")
  list(GET parts 0 symbol)
  list(GET parts 1 what)
  if(symbols MATCHES "[ \t]${symbol}\n")
    string(APPEND failures "\n  ${symbol}: ${what}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${PROGRAM} links what runs at every start:${failures}")
endif()
message(STATUS "${PROGRAM}: no streams, C++ locale or CPU detection at start")
