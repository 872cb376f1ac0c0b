// AEFxOptionDialog: texts, enabled buttons and the three outcomes.
#include "options/AEFxOptionDialog.h"

#include "options/OptionsText.h"
#include "resources/DialogTemplate201.h"

namespace FxOptionDlg {

INT_PTR AEFxOptionDialog::doModal() {
  const INT_PTR result = DialogBase::doModal();
  return result == -1 ? kOptionsClosed : result;
}

INT_PTR AEFxOptionDialog::onInitDialog(HWND window, WPARAM) {
  setWindowText(window, title);
  centerOnParent(window);
  setWindowText(GetDlgItem(window, dotscreen::resources::kGroupBoxId), optionsText(kSettingsGroupText, language));
  setWindowText(GetDlgItem(window, dotscreen::resources::kStoreButtonId), optionsText(kStoreDefaultsText, language));
  setWindowText(GetDlgItem(window, dotscreen::resources::kRestoreButtonId), optionsText(kRestoreDefaultsText, language));
  if (!defaultsEnabled) {
    EnableWindow(GetDlgItem(window, dotscreen::resources::kStoreButtonId), 0);
    EnableWindow(GetDlgItem(window, dotscreen::resources::kRestoreButtonId), 0);
  }
  return 0;
}

INT_PTR AEFxOptionDialog::onCommand(HWND window, std::uint16_t, WPARAM wordParam, LPARAM) {
  switch (LOWORD(wordParam)) {
    case IDOK:
    case IDCANCEL:
      EndDialog(window, kOptionsClosed);
      return 0;
    case dotscreen::resources::kStoreButtonId:
      EndDialog(window, kOptionsStore);
      return 0;
    case dotscreen::resources::kRestoreButtonId:
      EndDialog(window, kOptionsRestore);
      return 0;
    default:
      return 1;
  }
}

}  // namespace FxOptionDlg
