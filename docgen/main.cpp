// olvek-docs: writes the manual page and the shell completions into a folder, from the tool's
// help texts and command table. Built and run on the build machine only.
// Usage: olvek-docs <folder> <date YYYY-MM-DD>
#include <fstream>
#include <iostream>
#include <string>

#include "docgen/completion.hpp"
#include "docgen/grammar.hpp"
#include "docgen/man_page.hpp"

namespace {

bool write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) std::cerr << "olvek-docs: can't write " << path << "\n";
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: olvek-docs <folder> <date YYYY-MM-DD>\n";
    return 2;
  }
  const auto grammar = docgen::grammar();
  if (!grammar) {
    std::cerr << "olvek-docs: " << grammar.error() << "\n";
    return 1;
  }
  const std::string folder = argv[1];
  const bool written = write(folder + "/olvek.1", docgen::man_page(*grammar, argv[2])) &&
                       write(folder + "/olvek-dev.1", docgen::dev_page()) &&
                       write(folder + "/olvek.bash", docgen::bash_completion(*grammar)) &&
                       write(folder + "/_olvek", docgen::zsh_completion(*grammar)) &&
                       write(folder + "/olvek.fish", docgen::fish_completion(*grammar));
  return written ? 0 : 1;
}
