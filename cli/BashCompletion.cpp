// The bash completion of dotscreen, made from the commands' option tables, the effect's
// parameter names and the looks.
#include "CommandDocs.h"

namespace cli {

namespace {

// One word for the shell, in single quotes (newlines kept).
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string spaced(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// "8|16|32" or "smart|classic": the words an option takes, when its value name lists them.
std::vector<std::string> choicesOf(const std::string& valueName) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : valueName + "|") {
    if (c == '|') {
      if (word.empty()) return {};
      words.push_back(word);
      word.clear();
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      word += c;
    } else {
      return {};
    }
  }
  return words.size() > 1 ? words : std::vector<std::string>{};
}

constexpr const char* kFunctions = R"(
# Offers the names of a newline-separated list that start with the word being completed (its
# opening quote left out), quoted for the shell, each followed by `suffix`.
_dotscreen_names() {
  local list=$1 suffix=$2 cur=${3#[\"\']} name
  COMPREPLY=()
  while IFS= read -r name; do
    [[ -n $name && $name == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$name")$suffix")
  done <<< "$list"
  [[ -n $suffix ]] && compopt -o nospace 2>/dev/null
  return 0
}

_dotscreen() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} cmd= i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -L) ((i++)) ;;
      -*) ;;
      *) cmd=${COMP_WORDS[i]}; break ;;
    esac
  done
  local nested=
  [[ -n $cmd ]] && _dotscreen_group "$cmd"
  if [[ -n $nested ]]; then
    for ((i++; i < COMP_CWORD; i++)); do
      [[ ${COMP_WORDS[i]} != -* ]] && { cmd="$cmd ${COMP_WORDS[i]}"; nested=; break; }
    done
    if [[ -n $nested ]]; then
      COMPREPLY=($(compgen -W "$nested --help" -- "$cur"))
      return 0
    fi
  fi
  if [[ -z $cmd ]]; then
    if [[ $prev == -L ]]; then
      COMPREPLY=($(compgen -W 'JP EN' -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$_dotscreen_commands --help --version -L" -- "$cur"))
    fi
    return 0
  fi
  case $prev in
    --set|--key) _dotscreen_names "$_dotscreen_params" = "$cur"; return 0 ;;
    --look) _dotscreen_names "$_dotscreen_looks" '' "$cur"; return 0 ;;
  esac
  local options= valued= choices= named=
  _dotscreen_options "$cmd" "$prev"
  if [[ -n $choices ]]; then
    COMPREPLY=($(compgen -W "$choices" -- "$cur"))
  elif [[ " $valued " == *" $prev "* ]]; then
    COMPREPLY=($(compgen -f -- "$cur"))
  elif [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
  elif [[ -n $named ]]; then
    _dotscreen_names "$_dotscreen_params" '' "$cur"
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
  return 0
}
)";

}  // namespace

std::string bashCompletion(const CommandSet& set) {
  std::string out = "# bash completion for dotscreen " + set.version +
                    ", made by 'dotscreen generate bash-completion'.\n";
  std::vector<std::string> names;
  std::string groups;
  for (const CommandDoc& c : set.commands) {
    const std::size_t space = c.name.find(' ');
    if (space == std::string::npos) {
      names.push_back(c.name);
      continue;
    }
    // "farm submit": its group offers "submit" after "farm".
    const std::string group = c.name.substr(0, space);
    const std::string key = "    " + group + ") nested=";
    const std::size_t at = groups.find(key);
    if (at == std::string::npos) {
      groups += key + "'" + c.name.substr(space + 1) + "' ;;\n";
    } else {
      groups.insert(groups.find("' ;;", at), " " + c.name.substr(space + 1));
    }
  }
  out += "_dotscreen_commands=" + quoted(spaced(names)) + "\n";
  std::string params;
  for (const ParamDoc& p : set.params) params += p.name + "\n";
  out += "_dotscreen_params=" + quoted(params) + "\n";
  std::string looks;
  for (const LookDoc& l : set.looks) looks += l.name + "\n";
  out += "_dotscreen_looks=" + quoted(looks) + "\n";

  // Per command: every option, those that take a value, the words of those with a fixed set,
  // and whether its other words are parameter names.
  out +=
      "\n# Sets options, valued, choices (for the option before the word) and named for a "
      "command.\n_dotscreen_options() {\n  case $1 in\n";
  for (const CommandDoc& c : set.commands) {
    if (!c.table) continue;
    std::vector<std::string> all, valued;
    std::string choiceCases;
    for (const OptionTable::Option& o : c.table->options()) {
      all.insert(all.end(), o.names.begin(), o.names.end());
      if (o.valueName.empty()) continue;
      valued.insert(valued.end(), o.names.begin(), o.names.end());
      const std::vector<std::string> choices = choicesOf(o.valueName);
      if (choices.empty()) continue;
      std::string pattern;
      for (const std::string& n : o.names) pattern += (pattern.empty() ? "" : "|") + n;
      choiceCases += "        " + pattern + ") choices=" + quoted(spaced(choices)) + " ;;\n";
    }
    out += "    " + quoted(c.name) + ")\n      options=" + quoted(spaced(all)) +
           "\n      valued=" + quoted(spaced(valued)) + "\n";
    if (c.table->positionalName() == "NAME") out += "      named=1\n";
    if (!choiceCases.empty()) out += "      case $2 in\n" + choiceCases + "      esac\n";
    out += "      ;;\n";
  }
  out += "  esac\n}\n";
  out += "\n# Sets nested to the commands of a group.\n_dotscreen_group() {\n  case $1 in\n" +
         groups + "  esac\n}\n";
  out += kFunctions;
  out += "complete -F _dotscreen dotscreen\n";
  return out;
}

}  // namespace cli
