# Writes the skill files into a C++ source as constant data, every byte as a \xNN escape, so the
# text round-trips exactly: no quoting clash, no line-ending drift, nothing read at run time.
# Run with: cmake -DROOT=<skills folder> "-DNAMES=<relative paths>" -DOUTPUT=<file.cpp> -P this
foreach(var ROOT NAMES OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_skills: ${var} is not set")
  endif()
endforeach()

set(source "// Generated from skills/ by cmake/embed_skills.cmake. Don't edit.\n")
string(APPEND source "#include \"skill/bundle.hpp\"\n\n#include <array>\n\n")
string(APPEND source "namespace skill {\nnamespace {\n\nusing namespace std::string_view_literals;\n\n")
list(LENGTH NAMES count)
string(REPEAT "\\\\x[0-9a-f][0-9a-f]" 16 sixteen)
string(APPEND source "constexpr std::array<SkillFile, ${count}> files{{\n")
foreach(name IN LISTS NAMES)
  file(READ "${ROOT}/${name}" hex HEX)
  # Sixteen bytes to a source line; the literal pieces join into one.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "(${sixteen})" "\\1\"\n     \"" escaped "${escaped}")
  string(APPEND source "    {\"${name}\"sv,\n     \"${escaped}\"sv},\n")
endforeach()
string(APPEND source "}};\n\n}  // namespace\n\n")
string(APPEND source "std::span<const SkillFile> bundle() { return files; }\n\n}  // namespace skill\n")

# Only a real change touches the output, so an unchanged skill rebuilds nothing.
file(WRITE "${OUTPUT}.tmp" "${source}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
