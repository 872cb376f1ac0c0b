// OptionsText: the table of the dialog's texts.
#include "options/OptionsText.h"

#include <iterator>

#include "resources/DialogTemplate201.h"

namespace FxOptionDlg {

namespace {

struct OptionsEntry {
  const char* japanese;
  const char* english;
};

// The Japanese column is the template's own wording.
constexpr OptionsEntry kOptionsTexts[] = {
    {dotscreen::resources::kGroupTextJapanese, "Settings (Valid from next start-up)"},
    {dotscreen::resources::kStoreTextJapanese, "Set current parameter values to default"},
    {dotscreen::resources::kRestoreTextJapanese, "Restore initial default parameter values"},
};

}  // namespace

const char* optionsText(int id, std::int32_t language) {
  if (id < 0 || id >= static_cast<int>(std::size(kOptionsTexts))) return "";
  const OptionsEntry& entry = kOptionsTexts[id];
  const char* text =
      language == kLanguageJapanese && entry.japanese ? entry.japanese : entry.english;
  return text ? text : "";
}

}  // namespace FxOptionDlg
