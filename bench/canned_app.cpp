// A stand-in app for benchmarks: on every connection it answers the greeting, then answers the
// one request with the same result, prepared once.
// Usage: olvek_canned_app SOCKET status | SOCKET search SIZE | SOCKET nested SIZE, where SIZE
// is in MiB, or in KiB with a K after it (16K: a typical search reply).
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A search result of at least `bytes` bytes of JSON, made of hits shaped like the app's.
std::string search_result(std::size_t bytes) {
  std::string text = R"({"query":"moving to Berlin","next":"c2","hits":[)";
  text.reserve(bytes + 512);
  for (std::size_t n = 0; text.size() < bytes; ++n) {
    if (n > 0) text += ',';
    const std::string ref = std::to_string(10000000 + n);
    text += R"({"page":{"title":"Berlin plans )" + ref +
            R"("},"path":["Flat hunting","Deposit"],"text":"Deposit is 2 months, \"ask\" about )" +
            ref + R"( \u2192 landlord","createdAt":"2026-09-02T08:00:00.000","ref":")" + ref +
            R"("})";
  }
  text += "]}";
  return text;
}

// A status result shaped like the app's.
std::string status_result() {
  return R"({"appVersion":"bench","protocol":1,"notebook":"Main","pages":1200,"journal":true,)"
         R"("selection":{"page":"Berlin plans","ref":"10000001"}})";
}

// Arrays nested `levels` deep around one string, at least `bytes` bytes in all: the deepest
// result a reply can carry, which JSON mode passes through.
std::string nested_result(std::size_t bytes) {
  constexpr std::size_t levels = 262000;
  const std::size_t filler = bytes > 2 * levels + 2 ? bytes - 2 * levels - 2 : 0;
  std::string text;
  text.reserve(2 * levels + filler + 2);
  text.append(levels, '[');
  text += '"';
  text.append(filler, 'x');
  text += '"';
  text.append(levels, ']');
  return text;
}

// The result `argv` asks for, or none for a usage error.
bool result_of(int argc, char** argv, std::string& result) {
  const std::string_view kind = argc >= 3 ? argv[2] : "";
  if (kind == "status" && argc == 3) {
    result = status_result();
    return true;
  }
  if ((kind == "search" || kind == "nested") && argc == 4) {
    char* unit = nullptr;
    const std::size_t size = std::strtoull(argv[3], &unit, 10);
    const std::size_t bytes = std::string_view(unit) == "K" ? size << 10 : size << 20;
    result = kind == "search" ? search_result(bytes) : nested_result(bytes);
    return true;
  }
  return false;
}

// Reads up to and including the next line feed; false when the client went away first.
bool read_line(int connection) {
  char byte;
  for (;;) {
    const ssize_t n = ::read(connection, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (byte == '\n') return true;
  }
}

bool send_all(int connection, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(connection, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int listen_on(const char* path) {
  sockaddr_un address{};
  if (std::strlen(path) >= sizeof address.sun_path) return -1;
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path);
  ::unlink(path);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (listener < 0 ||
      ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 4) != 0) {
    return -1;
  }
  return listener;
}

}  // namespace

int main(int argc, char** argv) {
  std::string result;
  if (!result_of(argc, argv, result)) {
    std::fputs(
        "usage: olvek_canned_app SOCKET status | SOCKET search SIZE | SOCKET nested SIZE "
        "(MiB, or KiB as 16K)\n",
        stderr);
    return 2;
  }
  ::signal(SIGPIPE, SIG_IGN);
  const std::string hello =
      R"({"id":1,"jsonrpc":"2.0","result":{"appVersion":"bench","protocol":1}})"
      "\n";
  const std::string reply = R"({"id":2,"jsonrpc":"2.0","result":)" + result + "}\n";
  const int listener = listen_on(argv[1]);
  if (listener < 0) {
    std::perror("olvek_canned_app");
    return 1;
  }
  for (;;) {
    const int connection = ::accept(listener, nullptr, nullptr);
    if (connection < 0) continue;
    if (read_line(connection) && send_all(connection, hello) && read_line(connection)) {
      send_all(connection, reply);
    }
    ::close(connection);
  }
}
