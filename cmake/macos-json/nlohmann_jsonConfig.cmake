# nlohmann/json for the macOS cross-build. The system's own configuration puts all of
# /usr/include on the include path, where Linux headers would quietly stand in for macOS ones
# the cross-build lacks; this one offers a folder holding the JSON headers and nothing else.
include("${CMAKE_CURRENT_LIST_DIR}/nlohmann_jsonHeaders.cmake")
set(olvek_json_include "${CMAKE_BINARY_DIR}/nlohmann_json-include")
file(MAKE_DIRECTORY "${olvek_json_include}")
file(CREATE_LINK "${OLVEK_JSON_HEADERS}" "${olvek_json_include}/nlohmann" SYMBOLIC)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${olvek_json_include}")
endif()
