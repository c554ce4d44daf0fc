#include "fail.hpp"

#include <utility>

#include "json_text.hpp"
#include "text/visible.hpp"

namespace driver {

int fail(const rpc::Failure& failure, const Reporting& reporting) {
  if (reporting.json) {
    std::vector<std::pair<std::string_view, std::string>> members{
        {"code", quote(failure.code)}, {"message", quote(failure.message)}};
    if (failure.hint) members.emplace_back("hint", quote(*failure.hint));
    reporting.out.write(obj({{"error", obj(members)}}));
    reporting.out.write("\n");
    reporting.out.flush();
  }
  std::string line = "olvek: " + failure.message;
  if (failure.hint) line += " " + *failure.hint;
  line += '\n';
  // The message and hint may be the app's: they must not drive the terminal.
  reporting.err.write(text::visible(std::move(line)));
  reporting.err.flush();
  return rpc::exit_code(failure.code);
}

}  // namespace driver
