// Dialogs on the terminal: the listing, the key or line that picks a button, and scripts.
#include "TerminalDialog.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "UserError.h"

namespace cli {

using namespace frontend;

namespace {

constexpr int kEscape = 0x1b;
constexpr int kInterrupt = 0x03;  // Ctrl-C reads as a key while the terminal is raw

bool isButton(const pfhost::DialogControl& c) {
  return c.kind == PF_DialogItem_BUTTON || c.kind == PF_DialogItem_DEFAULT_BUTTON;
}

bool inside(const PF_WindowRect& inner, const PF_WindowRect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

std::string buttonList(const pfhost::DialogView& dialog) {
  std::string ids;
  for (const auto& c : dialog.controls)
    if (isButton(c)) ids += (ids.empty() ? "" : ", ") + std::to_string(c.id);
  return ids;
}

// One key from a terminal without waiting for Enter; the terminal's mode comes back after.
int readKey(std::FILE* in) {
  const int fd = fileno(in);
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) return std::fgetc(in);
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);
  unsigned char key = 0;
  const ssize_t got = ::read(fd, &key, 1);
  tcsetattr(fd, TCSANOW, &saved);
  return got == 1 ? key : EOF;
}

}  // namespace

TerminalDialog::TerminalDialog(Settings chosen) : settings(chosen) {}

pfhost::DialogInput TerminalDialog::parsePress(const std::string& text) {
  if (text == "close") return pfhost::DialogInput::close();
  if (text == "2") return pfhost::DialogInput::escape();
  if (text == "1" || text == "2001" || text == "2002")
    return pfhost::DialogInput::press(std::stoi(text));
  throw usageError("bad --press '" + text +
                   "' (give 2001 or 2002 for the action buttons, 1 for OK, 2 for Cancel or "
                   "close for the close box)");
}

bool TerminalDialog::isKeyDown(A_long virtualKey) {
  return virtualKey == PF_VK_SHIFT && settings.shift;
}

pfhost::DialogInput TerminalDialog::nextInput(const pfhost::DialogView& dialog) {
  if (!settings.press) return *(last = ask(dialog));
  // A press that leaves the dialog open is followed by its close box.
  if (scriptUsed) return *(last = pfhost::DialogInput::close());
  scriptUsed = true;
  const pfhost::DialogInput press = *settings.press;
  if (press.kind == pfhost::DialogInput::Kind::Press) {
    const pfhost::DialogControl* c = dialog.control(press.control);
    if (c == nullptr || !isButton(*c))
      throw usageError("the dialog \"" + dialog.title + "\" has no button " +
                       std::to_string(press.control) + " (buttons: " + buttonList(dialog) + ")");
    if (!c->enabled)
      throw usageError("cannot press " + std::to_string(press.control) + " \"" + c->text +
                       "\": the button is disabled");
  }
  return *(last = press);
}

pfhost::DialogInput TerminalDialog::ask(const pfhost::DialogView& dialog) {
  // Buttons are numbered as they appear, top to bottom, left to right.
  std::vector<const pfhost::DialogControl*> buttons;
  for (const auto& c : dialog.controls)
    if (isButton(c)) buttons.push_back(&c);
  std::stable_sort(buttons.begin(), buttons.end(), [](const auto* a, const auto* b) {
    return a->rect.top != b->rect.top ? a->rect.top < b->rect.top : a->rect.left < b->rect.left;
  });
  std::FILE* out = settings.out;
  std::fprintf(out, "\n  %s\n  %s\n", dialog.title.c_str(),
               std::string(std::max<std::size_t>(dialog.title.size(), 8), '-').c_str());
  std::vector<bool> shown(buttons.size(), false);
  const auto showButton = [&](std::size_t i, const char* indent) {
    std::fprintf(out, "%s%zu) %s%s\n", indent, i + 1, buttons[i]->text.c_str(),
                 buttons[i]->enabled ? "" : "  (disabled)");
    shown[i] = true;
  };
  for (const auto& group : dialog.controls) {
    if (group.kind != PF_DialogItem_GROUP_BOX) continue;
    std::fprintf(out, "  %s\n", group.text.c_str());
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (!shown[i] && inside(buttons[i]->rect, group.rect)) showButton(i, "    ");
  }
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (!shown[i]) showButton(i, "  ");

  const bool terminal = isatty(fileno(settings.in)) != 0;
  for (;;) {
    std::fprintf(out, "Choose 1-%zu (Esc or q cancels): ", buttons.size());
    std::fflush(out);
    std::string answer;
    if (terminal) {
      const int key = readKey(settings.in);
      std::fputc('\n', out);
      if (key == EOF || key == kEscape || key == kInterrupt || key == 'q' || key == 'Q')
        return pfhost::DialogInput::escape();
      answer = std::string(1, static_cast<char>(key));
    } else {
      char line[256];
      if (std::fgets(line, sizeof line, settings.in) == nullptr) {
        std::fputc('\n', out);
        return pfhost::DialogInput::escape();
      }
      answer = line;
      while (!answer.empty() &&
             (answer.back() == '\n' || answer.back() == '\r' || answer.back() == ' '))
        answer.pop_back();
      if (answer == "q" || answer == "Q" || answer == "\x1b") return pfhost::DialogInput::escape();
    }
    std::size_t choice = 0;
    for (const char ch : answer) {
      if (ch < '0' || ch > '9' || choice > buttons.size()) {
        choice = 0;
        break;
      }
      choice = choice * 10 + static_cast<std::size_t>(ch - '0');
    }
    if (choice < 1 || choice > buttons.size()) {
      std::fprintf(out, "no choice '%s': give a number from 1 to %zu, or q to cancel\n",
                   answer.c_str(), buttons.size());
      continue;
    }
    const pfhost::DialogControl* picked = buttons[choice - 1];
    if (!picked->enabled) {
      std::fprintf(out, "\"%s\" is disabled\n", picked->text.c_str());
      continue;
    }
    return pfhost::DialogInput::press(picked->id);
  }
}

}  // namespace cli
