// The options dialog's texts in Japanese and English.
#pragma once

#include <cstdint>

namespace FxOptionDlg {

// The dialog's language field.
inline constexpr std::int32_t kLanguageJapanese = 1;
inline constexpr std::int32_t kLanguageEnglish = 2;

enum OptionsTextId : int {
  kSettingsGroupText = 0,    // group box, control 2000
  kStoreDefaultsText = 1,    // button, control 2001
  kRestoreDefaultsText = 2,  // button, control 2002
};

// The text in `language`; in Japanese a missing Japanese text falls back to the English one.
// An unknown id gives the empty text. Never null.
const char* optionsText(int id, std::int32_t language);

}  // namespace FxOptionDlg
