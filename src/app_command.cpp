#include "app_command.hpp"

#include <expected>
#include <optional>
#include <string>

#include "args/params.hpp"
#include "fail.hpp"
#include "json/tape.hpp"
#include "pipe_lending.hpp"
#include "resolve_socket.hpp"
#include "rpc/session.hpp"
#include "stdin_text.hpp"
#include "text/render.hpp"
#include "util/try.hpp"

namespace driver {
namespace {

// The text that "-" stands for, where the command's row lets a text read stdin: the words
// after the command, or the text after a ref.
std::optional<std::string>* dash_text(args::Invocation& invocation) {
  const args::CommandRow& row = args::row(invocation.command);
  if (!row.dash_reads_stdin) return nullptr;
  return row.positionals == args::Positionals::ref_and_text ? &invocation.text : &invocation.arg;
}

// Replaces a text of exactly "-" in `invocation` by what stdin holds.
[[nodiscard]] std::expected<void, rpc::Failure> fill_stdin_text(args::Invocation& invocation,
                                                                const Env& env, int in) {
  std::optional<std::string>* text = dash_text(invocation);
  if (text == nullptr || *text != "-") return {};
  OLVEK_TRY(read, read_stdin_text(args::name(invocation.command), env.stdin_is_terminal, in));
  **text = std::move(read);
  return {};
}

// The request line of `invocation`. A text that may come from stdin is encoded where it lies,
// so the longest is never held twice; that text is then left empty.
std::expected<rpc::Request, rpc::Failure> encode_request(args::Invocation& invocation) {
  std::optional<std::string>* text = dash_text(invocation);
  return rpc::Request::encode(args::name(invocation.command), args::params(invocation),
                              text != nullptr && *text ? &**text : nullptr);
}

// Greets the app and sends the one request; given `tape`, the reply line's tape is put there.
// The connection is closed on return, on every road, so nothing is printed while it is open.
std::expected<rpc::ResultText, rpc::Failure> ask_app(const std::string& socket,
                                                     rpc::Request& request, const Env& env,
                                                     std::optional<rpc::LineTape>* tape) {
  OLVEK_TRY(session, rpc::Session::connect(socket, {env.timeout, env.deadline}));
  OLVEK_PASS_ERROR(session.hello());
  return session.request(request, tape);
}

// The result read from the tape of its reply line, or on its own when it came without one.
std::optional<json::Tape> result_tape(const rpc::ResultText& result,
                                      std::optional<rpc::LineTape> line) {
  if (!line) return json::Tape::read(result.view());
  return json::Tape::of(result.line(), std::move(line->nodes), line->result);
}

// The result as the app wrote it (JSON), or rendered for a person (text) from `tape`. Write
// errors are ignored: a reader that went away does not change the outcome.
void write_result(args::Command command, const rpc::ResultText& result,
                  std::optional<rpc::LineTape> tape, const Reporting& reporting) {
  Writer& out = reporting.out;
  if (reporting.json) {
    // A short result and its line feed go out in one write; a long one is lent to a pipe, or
    // goes out straight from the store.
    write_result_bytes(result, out);
    out.write("\n");
    out.flush();
    return;
  }
  // Each piece is written as soon as it is rendered, so the whole text is never held. An empty
  // rendering hands on no piece, and the flush then writes nothing.
  const text::Sink write = [&out](std::string_view piece) { out.write(piece); };
  text::render(command, result_tape(result, std::move(tape)), write);
  out.flush();
}

}  // namespace

int run_app_command(args::Invocation invocation, const args::GlobalFlags& flags, const Env& env,
                    int in, const Reporting& reporting) {
  const auto socket = resolve_socket(flags, env);
  if (!socket) return fail(socket.error(), reporting);
  if (auto filled = fill_stdin_text(invocation, env, in); !filled) {
    return fail(filled.error(), reporting);
  }
  // Encoded before connecting, so the app never waits on the tool.
  auto request = encode_request(invocation);
  if (!request) return fail(request.error(), reporting);
  // For text, the reply line is put on a tape by the pass that checks it, so the result is not
  // read twice.
  std::optional<rpc::LineTape> tape;
  auto result = ask_app(*socket, *request, env, reporting.json ? nullptr : &tape);
  if (!result) return fail(result.error(), reporting);
  write_result(invocation.command, *result, std::move(tape), reporting);
  return 0;
}

}  // namespace driver
