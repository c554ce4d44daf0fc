#include "text/render.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "json/tape.hpp"
#include "text/fields.hpp"
#include "text/lines.hpp"
#include "text/page_view.hpp"
#include "text/rendering.hpp"

namespace text {
namespace {

// Status shows whatever the app reports, so every member is printed: strings bare, the rest
// as compact JSON (invalid UTF-8 replaced rather than thrown on), in the JSON library's own
// order and number format. Status results are small, so they are built as its values.
void status(Rendering& out, json::Value result) {
  if (!result.is_object()) return;
  const nlohmann::json members = result.json();
  for (const auto& [key, value] : members.items()) {
    out += key;
    out += ": ";
    if (value.is_string()) {
      out += value.get_ref<const nlohmann::json::string_t&>();
    } else {
      out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    out.end_line();
  }
}

void search(Rendering& out, json::Value result) {
  const auto found = list_field(result, "hits");
  if (!found.empty()) {
    hits(out, found);
    return;
  }
  out += "No matches for \"";
  out.append(field(result, "query"));
  out += "\".\n";
}

void pages(Rendering& out, json::Value result) {
  for (const json::Value page : list_field(result, "pages")) {
    page_line(out, page);
    out.end_line();
  }
}

void links(Rendering& out, json::Value result) {
  out.number(count_field(result, "total").value_or(0));
  out += " linking to ";
  out.append(field(field(result, "page"), "title"));
  out.end_line();
  out.end_line();
  hits(out, list_field(result, "hits"));
}

void open(Rendering& out, json::Value result) {
  out += "Opened \"";
  out.append(field(field(result, "opened"), "title"));
  out += "\" in ";
  out += string_field(result, "window") == "main" ? "the main window" : "a pop-out";
  if (const json::Value focus = field(result, "focus"); focus.is_string()) {
    out += flag(result, "scrolled") ? ", scrolled to " : "; not scrolled to ";
    out.append(focus);
  }
  out += ".\n";
}

void append(Rendering& out, json::Value result) {
  out += "added ";
  out.append(field(field(result, "added"), "ref"));
  out += " to ";
  out.append(field(field(result, "page"), "title"));
  out += '\n';
}

void set(Rendering& out, json::Value result) {
  out += "updated ";
  out.append(field(field(result, "block"), "ref"));
  out += '\n';
}

void deletion(Rendering& out, json::Value result) {
  refs(out, "deleted", list_field(result, "deleted"));
  refs(out, "kept the user's", list_field(result, "keptUserBullets"));
}

void revert(Rendering& out, json::Value result) {
  const auto removed = list_field(result, "removed");
  const auto restored = list_field(result, "restored");
  const auto skipped = list_field(result, "skipped");
  if (removed.empty() && restored.empty() && skipped.empty()) {
    out += "Nothing to revert in session ";
    out.append(field(result, "session"));
    out += ".\n";
  }
  refs(out, "removed", removed);
  refs(out, "restored", restored);
  for (const json::Value skip : skipped) {
    out += "skipped ";
    out.append(field(skip, "ref"));
    out += ": ";
    out.append(field(skip, "reason"));
    out.end_line();
  }
  if (flag(result, "dryRun")) out += "(dry run, nothing changed)\n";
}

void command_lines(Rendering& out, args::Command command, json::Value result) {
  using args::Command;
  switch (command) {
    case Command::Status: return status(out, result);
    case Command::Search: return search(out, result);
    case Command::Read:
    case Command::Context: return page_view(out, result);
    case Command::Pages: return pages(out, result);
    case Command::Links: return links(out, result);
    case Command::Open: return open(out, result);
    case Command::Append: return append(out, result);
    case Command::Set: return set(out, result);
    case Command::Delete: return deletion(out, result);
    case Command::Revert: return revert(out, result);
    // Answered without the app; listed only to complete the dispatch.
    case Command::Skill: return;
  }
}

// Every command's output ends with the cursor of the next batch, when the app gives one.
void trailer(Rendering& out, json::Value result) {
  const json::Value next = field(result, "next");
  if (!next.is_string()) return;
  out += "\nMore: --cursor ";
  out.append(next);
  out += '\n';
}

}  // namespace

std::string render(args::Command command, std::string_view result_text) {
  std::string whole;
  const Sink gather = [&whole](std::string_view piece) { whole += piece; };
  render(command, json::Tape::read(result_text), gather);
  return whole;
}

void render(args::Command command, const std::optional<json::Tape>& tape, const Sink& sink) {
  // A result that can't be read renders as null, which shows what every field's absence shows.
  const json::Value result = tape ? tape->root() : json::Value();
  Rendering out(sink);
  command_lines(out, command, result);
  trailer(out, result);
  out.finish();
}

}  // namespace text
