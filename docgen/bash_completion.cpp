#include <string_view>

#include "docgen/completion.hpp"
#include "docgen/page_titles.hpp"

namespace docgen {
namespace {

// "--limit --page --cursor --ids", short forms before their long names.
std::string words(const std::vector<FlagDoc>& flags, bool dev) {
  std::string out;
  for (const FlagDoc& f : flags) {
    if (dev && !f.with_dev_name) continue;
    for (const std::string& name : {f.short_name, f.name}) {
      if (name.empty()) continue;
      if (!out.empty()) out += ' ';
      out += name;
    }
  }
  return out;
}

// COMPREPLY filled with what compgen prints, one candidate a line. A loop rather than mapfile,
// which bash 3.2 (macOS's /bin/bash) lacks; the words are never globbed.
std::string reply(std::string_view compgen_args) {
  return "while IFS= read -r word; do COMPREPLY+=(\"$word\"); done < <(compgen " +
         std::string(compgen_args) + ")";
}

// readline quotes the names and marks folders: compopt where bash has it (4.0 and later); in
// 3.2, compgen -f run in the function's own shell turns the same mode on as it goes.
constexpr std::string_view as_filenames =
    "if type compopt >/dev/null 2>&1; then compopt -o filenames 2>/dev/null; else compgen -f "
    "/nonexistent/ "
    ">/dev/null; fi";

std::string alternatives(const std::vector<const FlagDoc*>& flags) {
  std::string out;
  for (const FlagDoc* f : flags) out += (out.empty() ? "" : "|") + f->name;
  return out;
}

// The shell code that reads the line: which command, which flags are given, where the
// flags end. A value flag's value (also after "=") is no command.
constexpr std::string_view scan = R"sh(
  # The line's words as bash 4 splits them, --flag=value as "--flag" "=" "value": bash 3.2
  # (macOS's /bin/bash) leaves it one word, though readline completes only what follows "=".
  local -a words=()
  local cword=0 word i
  for (( i = 0; i < ${#COMP_WORDS[@]}; i++ )); do
    word=${COMP_WORDS[i]}
    if [[ $word == --*=* ]]; then
      words+=("${word%%=*}" =)
      word=${word#*=}
    fi
    (( i == COMP_CWORD )) && cword=${#words[@]}
    words+=("$word")
  done

  # The word being completed, and the flag whose value it is.
  local cur=${words[cword]} prev=
  if [[ $cur == = ]]; then
    cur= prev=${words[cword-1]}
  elif (( cword >= 2 )) && [[ ${words[cword-1]} == = ]]; then
    prev=${words[cword-2]}
  elif (( cword >= 1 )); then
    prev=${words[cword-1]}
  fi
  COMPREPLY=()

  local dev= command= ended=
  local -i positional=0
  local -a seen=()
  [[ ${words[0]##*/} == olvek-dev ]] && dev=1
  for (( i = 1; i < cword; i++ )); do
    word=${words[i]}
    if [[ $ended || $word != -* || $word == - ]]; then
      if [[ $command ]]; then positional+=1; else command=$word; fi
      continue
    fi
    case $word in
      --) ended=1 ;;
      @VALUE_FLAGS@)
        seen+=("$word")
        if [[ ${words[i+1]} == = ]]; then (( i += 2 )); else (( i += 1 )); fi ;;
      @ALIASES@
      *) seen+=("$word") ;;
    esac
  done
)sh";

std::string alias_cases(const Grammar& g) {
  std::string out;
  for (const CommandDoc& c : g.commands) {
    for (const FlagDoc& f : c.flags) {
      if (f.short_name.empty() || out.find(f.short_name + "|") != std::string::npos) continue;
      out +=
          f.short_name + "|" + f.name + ") seen+=(" + f.short_name + " " + f.name + ") ;;\n      ";
    }
  }
  return out;
}

// _olvek_titles <program> <word>: the titles of the app's pages that start with the word (as
// typed, in any case), each as a word bash reads back as the title, asking the program on the
// line: its newest pages, or, once the first word typed has three characters (what a search
// matches the start of a word with), the pages a search finds. The app has about 0.3 seconds.
constexpr std::string_view titles_function = R"sh(_olvek_titles() {
  local typed=$2 plain= line nocase= i
  typed=${typed#[\"\']}
  for (( i = 0; i < ${#typed}; i++ )); do
    [[ ${typed:i:1} == \\ ]] && (( i++ ))
    plain+=${typed:i:1}
  done
  local first=${plain%% *}
  local -a query=(pages --json)
  (( ${#first} >= 3 )) && query=(search "@pages $first" --limit 50 --json)
  shopt -q nocasematch && nocase=1
  shopt -s nocasematch
  while IFS= read -r line; do
    [[ ${line%%$'\t'*} == "$plain"* ]] && COMPREPLY+=("${line#*$'\t'}")
  done < <(sh -c '@BOUNDED@' sh 0.3 "$1" "${query[@]}" | LC_ALL=C awk -v quote=1 '@AWK@')
  [[ $nocase ]] || shopt -u nocasematch
}

)sh";

constexpr std::string_view offer_titles = "_olvek_titles \"${COMP_WORDS[0]}\" \"$cur\"";

// After a value flag: file or folder names where the value is one, page titles where it is a
// page, else nothing to offer.
std::string value_cases(const Grammar& g) {
  std::string out = "  case $prev in\n";
  std::vector<const FlagDoc*> own;
  for (const FlagDoc* f : value_flags(g)) {
    if (f->value == Value::page) {
      out += "    " + f->name + ") " + std::string(offer_titles) + "; return ;;\n";
      continue;
    }
    if (f->value != Value::file && f->value != Value::folder) {
      own.push_back(f);
      continue;
    }
    out += "    " + f->name + ")";
    if (!f->with_dev_name) out += " [[ $dev ]] && return";
    out += "\n      " + std::string(as_filenames) + "\n      ";
    out += reply(f->value == Value::file ? "-f -- \"$cur\"" : "-d -- \"$cur\"") + "; return ;;\n";
  }
  out += "    " + alternatives(own) + ") return ;;  # a value of the user's own\n";
  return out + "  esac\n";
}

// The flags that pick the socket exclude each other: given one, none is offered.
std::string socket_pickers(const Grammar& g) {
  std::string test, names;
  for (const FlagDoc& f : g.global_flags) {
    if (f.with_dev_name) continue;
    test +=
        (test.empty() ? "" : " || ") + std::string("\" ${seen[*]} \" == *\" ") + f.name + " \"*";
    names += (names.empty() ? "" : " ") + f.name;
  }
  return "  [[ " + test + " ]] && seen+=(" + names + ")\n";
}

}  // namespace

std::string bash_completion(const Grammar& g) {
  std::string out = "# bash completion for olvek and olvek-dev, for bash 3.2 and later.\n";
  out += "# Generated from olvek's command table by olvek-docs; don't edit.\n\n";
  out += with_title_scripts(titles_function, as_written) + "_olvek() {";
  std::string body(scan);
  body = replaced(body, "@VALUE_FLAGS@", alternatives(value_flags(g)));
  body = replaced(body, "@ALIASES@\n      ", alias_cases(g));
  out += body + socket_pickers(g) + "\n" + value_cases(g);

  out += "\n  local flags=\"" + words(g.global_flags, false) + "\"\n";
  out += "  [[ $dev ]] && flags=\"" + words(g.global_flags, true) + "\"\n";
  out += "  case $command in\n";
  std::string names;
  for (const CommandDoc& c : g.commands) {
    out += "    " + c.name + ") flags+=\" " + words(c.flags, false) + "\" ;;\n";
    names += (names.empty() ? "" : " ") + c.name;
  }
  out += "  esac\n\n";
  out += R"sh(  if [[ $cur == -* && ! $ended ]]; then
    local -a offer=()
    for word in $flags; do
      [[ " ${seen[*]} " == *" $word "* ]] || offer+=("$word")
    done
)sh";
  out += "    " + reply("-W \"${offer[*]}\" -- \"$cur\"") + "\n  elif [[ ! $command ]]; then\n";
  out += "    " + reply("-W \"" + names + "\" -- \"$cur\"") + "\n";
  for (const CommandDoc& c : g.commands) {
    if (c.words.empty()) continue;
    out += "  elif [[ $command == " + c.name + " ]] && (( positional == 0 )); then\n";
    out += "    " + reply("-W \"" + spaced(c.words) + "\" -- \"$cur\"") + "\n";
  }
  std::string naming;
  for (const CommandDoc& c : g.commands) {
    if (c.names_a_page) naming += (naming.empty() ? "" : " || ") + ("$command == " + c.name);
  }
  out += "  elif [[ " + naming + " ]]; then\n    " + std::string(offer_titles) + "\n";
  out += "  fi\n}\n\n";
  out += "# Offered in table order where bash can keep it.\n";
  out +=
      "complete -o nosort -F _olvek olvek olvek-dev 2>/dev/null || complete -F _olvek olvek "
      "olvek-dev\n";
  return out;
}

}  // namespace docgen
