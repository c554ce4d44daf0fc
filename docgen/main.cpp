// olvek-docs: writes the manual pages and the shell completions into a folder, from the tool's
// help texts and command table. Built and run on the build machine only.
// Usage: olvek-docs <folder> <date YYYY-MM-DD> <command>...
// The commands are those the build installs a page of: they must be the table's, in its order,
// so that a command added to the table fails the build until its page is installed too.
#include <fstream>
#include <iostream>
#include <string>

#include "docgen/command_page.hpp"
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

// The commands of the table, one after another, as the build lists them.
std::string table_names(const docgen::Grammar& grammar) {
  std::string names;
  for (const docgen::CommandDoc& command : grammar.commands) names += " " + command.name;
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: olvek-docs <folder> <date YYYY-MM-DD> <command>...\n";
    return 2;
  }
  const auto grammar = docgen::grammar();
  if (!grammar) {
    std::cerr << "olvek-docs: " << grammar.error() << "\n";
    return 1;
  }
  std::string listed;
  for (int i = 3; i < argc; ++i) listed += " " + std::string(argv[i]);
  if (listed != table_names(*grammar)) {
    std::cerr << "olvek-docs: the build installs pages of" << listed << ", the table has"
              << table_names(*grammar) << ": list them in docgen/CMakeLists.txt\n";
    return 1;
  }
  const std::string folder = argv[1];
  bool written = write(folder + "/olvek.1", docgen::man_page(*grammar, argv[2])) &&
                 write(folder + "/olvek-dev.1", docgen::dev_page()) &&
                 write(folder + "/olvek.bash", docgen::bash_completion(*grammar)) &&
                 write(folder + "/_olvek", docgen::zsh_completion(*grammar)) &&
                 write(folder + "/olvek.fish", docgen::fish_completion(*grammar));
  for (const docgen::CommandDoc& command : grammar->commands) {
    written = written && write(folder + "/" + docgen::command_page_name(command),
                               docgen::command_page(*grammar, command, argv[2]));
  }
  return written ? 0 : 1;
}
