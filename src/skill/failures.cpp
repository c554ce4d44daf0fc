#include "skill/failures.hpp"

#include <string>

#include "rpc/os_error.hpp"
#include "rpc/utf8.hpp"

namespace skill {

rpc::Failure no_folder(std::string_view dir) {
  return {"usage", "No folder at " + rpc::utf8_lossy(dir) + ".",
          "Check the path, or create the folder first."};
}

rpc::Failure not_a_folder(std::string_view path) {
  return {"usage", rpc::utf8_lossy(path) + " exists and isn't a folder.",
          "Remove it, or choose another --dir."};
}

rpc::Failure different(std::string_view path) {
  return {"usage", rpc::utf8_lossy(path) + " already exists and differs from this version's skill.",
          "Run again with --force to replace it."};
}

rpc::Failure io(std::string_view verb, std::string_view path, int error) {
  return {"io_error",
          "Couldn't " + std::string(verb) + " " + rpc::utf8_lossy(path) + ": " +
              rpc::os_error_text(error) + ".",
          std::nullopt};
}

}  // namespace skill
