#include "skill/install.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

#include "rpc/os_error.hpp"
#include "rpc/utf8.hpp"

namespace skill {
namespace {

// The agent tools' skills folders, relative to the home folder, in the order they are suggested.
constexpr std::array<std::string_view, 6> skills_folders{
    ".claude/skills", ".codex/skills",  ".agents/skills",
    ".cursor/skills", ".gemini/skills", ".copilot/skills",
};

struct Planned {
  std::string destination;
  std::string_view content;
  Step step;
};

class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return m_fd; }
  // Closes now, so that an error of the close itself can be reported; gives 0 or errno.
  int close() {
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int m_fd;
};

std::string join(std::string_view left, std::string_view right) {
  std::string joined(left);
  if (!joined.ends_with('/')) joined += '/';
  joined += right;
  return joined;
}

bool is_folder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::expected<std::string, int> read_file(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::unexpected(errno);
  std::string text;
  std::array<char, 8192> buffer;
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::unexpected(errno);
    if (got == 0) return text;
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

// Gives 0 or errno.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

// Like mkdir -p; gives 0 or errno.
int make_folders(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return 0;
  if (errno == EEXIST) return is_folder(path) ? 0 : EEXIST;
  if (errno != ENOENT) return errno;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return ENOENT;
  if (const int error = make_folders(path.substr(0, slash))) return error;
  if (::mkdir(path.c_str(), 0777) == 0) return 0;
  const int error = errno;
  return error == EEXIST && is_folder(path) ? 0 : error;
}

// Every folder between `dir` and the file must be a real folder or not there yet: a link
// there could send the files outside the skills folder.
std::optional<rpc::Failure> check_folders(std::string_view dir, std::string_view relative) {
  for (std::size_t slash = relative.find('/'); slash != std::string_view::npos;
       slash = relative.find('/', slash + 1)) {
    const std::string folder = join(dir, relative.substr(0, slash));
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    return rpc::Failure{"usage", rpc::utf8_lossy(folder) + " exists and isn't a folder.",
                        "Remove it, or choose another --dir."};
  }
  return std::nullopt;
}

std::expected<Step, rpc::Failure> examine(const std::string& destination,
                                          std::string_view content) {
  struct stat info {};
  if (::lstat(destination.c_str(), &info) != 0) return Step::New;
  if (S_ISDIR(info.st_mode)) return std::unexpected(different(destination));
  if (!S_ISREG(info.st_mode)) return Step::Replace;
  auto text = read_file(destination);
  if (!text) return std::unexpected(io("read", destination, text.error()));
  return *text == content ? Step::Same : Step::Replace;
}

std::expected<std::vector<Planned>, rpc::Failure> check(std::string_view dir,
                                                        std::span<const SkillFile> files,
                                                        bool force) {
  std::vector<Planned> plan;
  for (const SkillFile& file : files) {
    if (auto failure = check_folders(dir, file.path)) return std::unexpected(std::move(*failure));
    std::string destination = join(dir, file.path);
    auto step = examine(destination, file.text);
    if (!step) return std::unexpected(std::move(step).error());
    if (*step == Step::Replace && !force) return std::unexpected(different(destination));
    plan.push_back({std::move(destination), file.text, *step});
  }
  return plan;
}

// The temporary file's name is predictable, so whatever stands there is removed and the file
// created exclusively: a planted link can never redirect the write.
std::optional<rpc::Failure> write_file(const Planned& entry) {
  const std::size_t slash = entry.destination.rfind('/');
  const std::string parent = entry.destination.substr(0, slash);
  if (const int error = make_folders(parent)) return io("create", parent, error);

  const std::string temporary =
      parent + "/." + entry.destination.substr(slash + 1) + "." + std::to_string(::getpid());
  ::unlink(temporary.c_str());
  Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fd.get() < 0) return io("write", temporary, errno);
  int error = write_all(fd.get(), entry.content);
  if (const int closed = fd.close(); error == 0) error = closed;
  if (error != 0) return io("write", temporary, error);

  if (::rename(temporary.c_str(), entry.destination.c_str()) != 0) {
    error = errno;
    ::unlink(temporary.c_str());
    return io("write", entry.destination, error);
  }
  return std::nullopt;
}

}  // namespace

std::expected<Outcome, rpc::Failure> install(std::string_view dir, std::span<const SkillFile> files,
                                             bool force) {
  if (!is_folder(std::string(dir))) {
    return std::unexpected(rpc::Failure{"usage", "No folder at " + rpc::utf8_lossy(dir) + ".",
                                        "Check the path, or create the folder first."});
  }
  auto plan = check(dir, files, force);
  if (!plan) return std::unexpected(std::move(plan).error());

  bool written = false;
  bool replaced = false;
  for (const Planned& entry : *plan) {
    if (entry.step == Step::Same) continue;
    if (auto failure = write_file(entry)) return std::unexpected(std::move(*failure));
    written = true;
    replaced = replaced || entry.step == Step::Replace;
  }
  if (!written) return Outcome::Unchanged;
  return replaced ? Outcome::Replaced : Outcome::Written;
}

rpc::Failure missing_dir(const std::optional<std::string>& home) {
  constexpr std::string_view message = "\"olvek skill install\" needs --dir <skills folder>.";
  std::vector<std::string> found;
  for (const std::string_view folder : skills_folders) {
    if (!home) break;
    const std::string path = join(*home, folder);
    if (is_folder(path)) found.push_back(rpc::utf8_lossy(path));
  }
  if (found.empty()) {
    return {"usage", std::string(message),
            "Give the skills folder your agent tool reads, e.g. olvek skill install --dir "
            "~/.claude/skills"};
  }
  std::string listed;
  for (const std::string& path : found) listed += (listed.empty() ? "" : ", ") + path;
  return {"usage", std::string(message),
          "Skills folders found: " + listed + ". Run: olvek skill install --dir " + found.front()};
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
