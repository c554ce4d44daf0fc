#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "docgen/grammar.hpp"
#include "docgen/help_layout.hpp"

namespace docgen {

// What olvek(1) and the page of each command write alike.

// The comment at the top of a generated page, its date and its title line: .Dd, .Dt and .Os.
std::string page_start(std::string_view title, std::string_view date);

// The mdoc words of a command flag: "Fl -limit Ar N", "Fl n , Fl -dry-run".
std::string flag_macros(const FlagDoc& flag);

// The flags block of the help ("Flags for every command:"), each flag with its description.
std::string every_command_flags(const Grammar& grammar);

// Paragraphs of a help text: prose filled to the page's width, laid-out lines shown as they are.
std::string help_blocks(const std::vector<HelpBlock>& blocks);

// The exit status section.
std::string exit_status(const Grammar& grammar);

}  // namespace docgen
