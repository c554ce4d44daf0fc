# Where the JSON headers are (OLVEK_JSON_HEADERS, the nlohmann folder itself), found outside the
# cross-build's search root, and their version.
find_path(olvek_json_parent nlohmann/json.hpp PATHS /usr/include /usr/local/include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT olvek_json_parent)
  message(FATAL_ERROR "nlohmann/json.hpp not found; run scripts/install-deps")
endif()
set(OLVEK_JSON_HEADERS "${olvek_json_parent}/nlohmann")
file(STRINGS "${OLVEK_JSON_HEADERS}/detail/abi_macros.hpp" olvek_json_version_lines
  REGEX "#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) ")
string(REGEX REPLACE ".*MAJOR ([0-9]+).*MINOR ([0-9]+).*PATCH ([0-9]+).*" "\\1.\\2.\\3"
  OLVEK_JSON_VERSION "${olvek_json_version_lines}")
