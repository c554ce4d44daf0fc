#include "skill/failures.hpp"

#include <string>

#include "util/os_error.hpp"
#include "util/utf8.hpp"

namespace skill {

rpc::Failure no_folder(std::string_view dir) {
  return {"usage", "No folder at " + util::utf8_lossy(dir) + ".",
          "Check the path, or create the folder first."};
}

rpc::Failure not_a_folder(std::string_view path) {
  return {"usage", util::utf8_lossy(path) + " exists and isn't a folder.",
          "Remove it, or choose another --dir."};
}

rpc::Failure different(std::string_view path) {
  return {"usage",
          util::utf8_lossy(path) + " already exists and differs from this version's skill.",
          "Run again with --force to replace it."};
}

rpc::Failure io(std::string_view verb, std::string_view path, int error) {
  return {"io_error",
          "Couldn't " + std::string(verb) + " " + util::utf8_lossy(path) + ": " +
              util::os_error_text(error) + ".",
          std::nullopt};
}

}  // namespace skill
