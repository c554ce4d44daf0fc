#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace json {

struct SuiteFile {
  std::string name;
  std::string text;
};

// The JSON conformance files whose names start with `prefix`, read whole. A missing folder fails
// the calling test: passing without the files would prove nothing.
std::vector<SuiteFile> suite_files(std::string_view prefix);

}  // namespace json
