// olvek-standin: plays the Olvek app on its socket, over a notebook in a JSON file.

#include <cstdlib>
#include <iostream>
#include <system_error>

#include "app.hpp"
#include "listener.hpp"
#include "notebook.hpp"
#include "options.hpp"
#include "server.hpp"
#include "signals.hpp"
#include "stale_temporaries.hpp"

namespace {

int complain(const std::string& message) {
  std::cerr << "olvek-standin: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace standin;
  auto options =
      parse_options(std::vector<std::string>(argv + 1, argv + argc), std::getenv("HOME"));
  if (!options) return complain(options.error() + "\n" + usage_text);
  if (options->help) {
    std::cout << usage_text;
    return 0;
  }
  auto budget = buffer_budget(std::getenv("OLVEK_STANDIN_BUFFER_BUDGET"), default_buffer_budget);
  if (!budget) return complain(budget.error());
  // Before the notes are loaded: among the pieces their parse leaves freed, the scan's buffer
  // cost the allocator a pass over all of them.
  remove_stale_temporaries(options->notes);
  auto notebook = load_notebook(options->notes);
  if (!notebook) return complain(notebook.error());
  std::error_code ignored;
  std::filesystem::create_directories(options->socket.parent_path(), ignored);

  if (auto signals = install_signals(); !signals) return complain(signals.error());
  auto listener = Listener::open(options->socket);
  if (!listener) return complain(listener.error());
  const std::size_t page_count = notebook->pages.size();
  App app(std::move(*notebook),
          {options->save ? std::optional(options->notes) : std::nullopt, options->no_index});
  std::cerr << "olvek-standin: listening on " << options->socket.string() << " (" << page_count
            << " pages)" << std::endl;
  serve(*listener, app, options->idle, *budget);
  return 0;
}
