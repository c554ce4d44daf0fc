#include "fail.hpp"

#include <utility>

#include "json_text.hpp"
#include "text/visible.hpp"

int fail(const rpc::Failure& failure, bool json, Writer& out, Writer& err) {
  if (json) {
    std::vector<std::pair<std::string_view, std::string>> members{
        {"code", quote(failure.code)}, {"message", quote(failure.message)}};
    if (failure.hint) members.emplace_back("hint", quote(*failure.hint));
    out.write(obj({{"error", obj(members)}}));
    out.write("\n");
    out.flush();
  }
  std::string line = "olvek: " + failure.message;
  if (failure.hint) line += " " + *failure.hint;
  line += '\n';
  // The message and hint may be the app's: they must not drive the terminal.
  err.write(text::visible(std::move(line)));
  err.flush();
  return rpc::exit_code(failure.code);
}
