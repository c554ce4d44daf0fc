# Compiles the command table, syntax only, with a command added before Skill as ARCHITECTURE.md's
# "Adding a command" has it, in one of four ways: with its whole row, which must compile (so the
# others fail for what they leave out), without its row, with a row lacking its help text, and
# with one lacking its params key. Each of the last three must fail with the message of the
# check that catches it.
# Run with: cmake -DCASE=<case> -DCXX=<compiler> -DFLAGS=<flags> -DSOURCE=<src> -DOUT=<folder> -P this
foreach(var CASE CXX FLAGS SOURCE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "row_checks: ${var} is not set")
  endif()
endforeach()

set(row [[
    {
        .command = Command::Archive,
        .name = "archive",
        .flags = accepted::delete_flags,
        .positionals = Positionals::words,
        .needs = "a ref",
        .params_key = "target",
        .summary = "Archive a bullet you wrote.",
        .help = "olvek archive <ref>\n",
    },
]])
set(help_line "        .help = \"olvek archive <ref>\\n\",\n")
set(key_line "        .params_key = \"target\",\n")
if(CASE STREQUAL "whole_row")
  set(expected "")
elseif(CASE STREQUAL "no_row")
  set(row "")
  set(expected "every command needs its row, in the enumeration's order")
elseif(CASE STREQUAL "no_help")
  string(REPLACE "${help_line}" "" row "${row}")
  set(expected "every row needs a name, a summary and a help text")
elseif(CASE STREQUAL "no_params_key")
  string(REPLACE "${key_line}" "" row "${row}")
  set(expected "a row whose command takes words needs their params key and needs noun")
else()
  message(FATAL_ERROR "row_checks: no case ${CASE}")
endif()

# A copy of the header under the case's folder, with `anchor` replaced.
function(copy_with header anchor replacement)
  file(READ "${SOURCE}/args/${header}" text)
  string(FIND "${text}" "${anchor}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "row_checks: src/args/${header} no longer holds: ${anchor}")
  endif()
  string(REPLACE "${anchor}" "${replacement}" text "${text}")
  file(WRITE "${OUT}/${CASE}/args/${header}" "${text}")
endfunction()

copy_with(command.hpp "  Revert,\n  Skill,\n" "  Revert,\n  Archive,\n  Skill,\n")
set(skill_row "    {\n        .command = Command::Skill,\n")
copy_with(command_rows.hpp "${skill_row}" "${row}${skill_row}")
file(WRITE "${OUT}/${CASE}/check.cpp" "#include \"args/command_rows.hpp\"\n")

separate_arguments(flags UNIX_COMMAND "${FLAGS}")
execute_process(
  COMMAND "${CXX}" ${flags} -fsyntax-only -I "${OUT}/${CASE}" -I "${SOURCE}" "${OUT}/${CASE}/check.cpp"
  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output)
if(expected STREQUAL "")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "row_checks: the table with the whole row added doesn't compile:\n${errors}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR "row_checks: the table compiles with ${CASE}")
else()
  string(FIND "${errors}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "row_checks: ${CASE} fails, but not with \"${expected}\":\n${errors}")
  endif()
endif()
