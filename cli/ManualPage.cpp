// dotscreen(1) in roff, made from the commands' option tables and the effect's parameters.
#include <cctype>
#include <sstream>

#include "CommandDocs.h"

namespace cli {

namespace {

// Text safe on a roff line: backslashes escaped, hyphens as minus signs (so that options can be
// searched and copied), a leading dot or quote kept from being read as a request.
std::string roff(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The help's paragraphs: prose is filled to the reader's width; a paragraph laid out in
// columns (its later lines indented) keeps its lines.
void paragraphs(std::string& out, const std::vector<std::string>& lines) {
  std::vector<std::string> paragraph;
  const auto flush = [&] {
    if (paragraph.empty()) return;
    bool columns = false;
    for (std::size_t i = 1; i < paragraph.size(); ++i) columns |= paragraph[i].starts_with(" ");
    out += columns ? ".PP\n.nf\n" : ".PP\n";
    for (const std::string& line : paragraph) out += roff(line) + "\n";
    if (columns) out += ".fi\n";
    paragraph.clear();
  };
  for (const std::string& line : lines) {
    if (line.find_first_not_of(' ') == std::string::npos) {
      flush();
    } else {
      paragraph.push_back(line);
    }
  }
  flush();
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

void commandSection(std::string& out, const CommandDoc& command) {
  if (!command.table) return;
  const OptionTable& table = *command.table;
  std::string title = command.name;
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  out += ".SH \"DOTSCREEN " + title + "\"\n";
  // The intro's first paragraph is its usage line; the rest describes the command.
  const std::vector<std::string> intro = linesOf(table.intro());
  std::size_t body = 0;
  out += ".nf\n";
  for (; body < intro.size() && !intro[body].empty(); ++body) {
    std::string line = intro[body];
    if (line.starts_with("usage: ")) line = line.substr(7);
    out += "\\fB" + roff(line) + "\\fR\n";
  }
  out += ".fi\n";
  paragraphs(out, {intro.begin() + static_cast<std::ptrdiff_t>(body), intro.end()});
  for (const OptionTable::Option& o : table.options()) {
    out += ".TP\n\\fB" + roff(joined(o.names)) + "\\fR";
    if (!o.valueName.empty()) out += " \\fI" + roff(o.valueName) + "\\fR";
    std::string help = o.help;
    for (char& c : help)
      if (c == '\n') c = ' ';
    out += "\n" + roff(help) + "\n";
  }
  out += ".TP\n\\fB\\-h, \\-\\-help\\fR\nshow the command's help\n";
  paragraphs(out, linesOf(table.notes()));
  if (!table.exampleLines().empty()) {
    out += ".PP\nExamples:\n.PP\n.RS\n.nf\n";
    for (const std::string& line : table.exampleLines()) out += roff(line) + "\n";
    out += ".fi\n.RE\n";
  }
}

}  // namespace

std::string manualPage(const CommandSet& set) {
  std::string out =
      ".\\\" The manual page of dotscreen, made by 'dotscreen generate man' from the command's "
      "own tables.\n";
  out += ".TH DOTSCREEN 1 \"\" \"dotscreen " + roff(set.version) + "\" \"User Commands\"\n";
  out +=
      ".SH NAME\n"
      "dotscreen \\- halftone dot screens for images, image sequences and video\n"
      ".SH SYNOPSIS\n"
      ".B dotscreen\n"
      "[\\fB\\-L\\fR \\fIJP\\fR|\\fIEN\\fR] \\fIcommand\\fR [\\fIoptions\\fR]\n"
      ".br\n"
      ".B dotscreen \\-\\-version\n"
      ".br\n"
      ".B dotscreen \\-\\-help\n"
      ".SH DESCRIPTION\n"
      "dotscreen applies the Dotscreen halftone effect to pictures: a grid of dots (circles, "
      "squares, round squares, crosses, stars or diamonds) laid over or in place of the picture, "
      "sized, turned, tinted and varied by up to three effectors and by seeded randomness. It "
      "loads the effect plug-in, hosts it as a video application would and renders 8, 16 and "
      "32-bit frames.\n"
      ".PP\n"
      "\\fB\\-L\\fR \\fICODE\\fR sets the effect's interface language: \\fBJP\\fR Japanese, "
      "another code English.\n"
      ".SH COMMANDS\n";
  for (const CommandDoc& command : set.commands)
    out += ".TP\n.B " + roff(command.name) + "\n" + roff(command.summary) + "\n";
  for (const CommandDoc& command : set.commands) commandSection(out, command);

  out +=
      ".SH PARAMETERS\n"
      "Values are given by a parameter's exact name, with \\fB\\-\\-set\\fR "
      "\"\\fINAME\\fR=\\fIVALUE\\fR\", \\fB\\-\\-key\\fR \"\\fINAME\\fR@\\fIFRAME\\fR="
      "\\fIVALUE\\fR\" or in a preset. \\fBdotscreen params\\fR lists them with their ranges, "
      "defaults and values in force.\n";
  for (const ParamDoc& p : set.params) {
    out += ".TP\n\\fB" + roff(p.name) + "\\fR (" + roff(p.kind) +
           (p.units.empty() ? "" : "; " + roff(p.units)) + ")\n" + roff(p.description) + "\n";
    if (!p.items.empty()) out += ".br\nitems: " + roff(p.items) + "\n";
  }
  if (!set.looks.empty()) {
    out +=
        ".SH LOOKS\n"
        "Built-in looks, loaded with \\fB\\-\\-look\\fR \\fINAME\\fR before presets and "
        "values:\n";
    for (const LookDoc& look : set.looks)
      out += ".TP\n.B " + roff(look.name) + "\n" + roff(look.description) + "\n";
  }
  out +=
      ".SH ENVIRONMENT\n"
      ".TP\n.B DOTSCREEN_PLUGIN\n"
      "the effect plug-in to load when \\fB\\-\\-plugin\\fR is not given (default: "
      "libdotscreen.so in the lib folder beside the program's)\n"
      ".TP\n.B XDG_CONFIG_HOME\n"
      "where the defaults stored by \\fBdotscreen options\\fR are kept (default ~/.config)\n"
      ".SH FILES\n"
      ".TP\n.I $XDG_CONFIG_HOME/VELLUM/Tonework/Dotscreen.ini\n"
      "the stored defaults of new effect instances\n"
      ".SH EXIT STATUS\n"
      "0 on success; 1 when a file cannot be read or written or the effect fails; 2 for a wrong "
      "command line or value; 130 when interrupted.\n"
      ".SH SEE ALSO\n"
      ".BR ffmpeg (1)\n";
  return out;
}

}  // namespace cli
