// AEFxOptionDialog: texts, enabled buttons and the three outcomes.
#include "options/AEFxOptionDialog.h"

#include "options/OptionsText.h"
#include "resources/DialogTemplate201.h"

namespace FxOptionDlg {

dotscreen::platform::INT_PTR AEFxOptionDialog::doModal() {
  const dotscreen::platform::INT_PTR result = DialogBase::doModal();
  return result == -1 ? kOptionsClosed : result;
}

dotscreen::platform::INT_PTR AEFxOptionDialog::onInitDialog(dotscreen::platform::HWND window,
                                                            dotscreen::platform::WPARAM) {
  setWindowText(window, title);
  centerOnParent(window);
  setWindowText(dotscreen::platform::GetDlgItem(window, dotscreen::resources::kGroupBoxId),
                optionsText(kSettingsGroupText, language));
  setWindowText(dotscreen::platform::GetDlgItem(window, dotscreen::resources::kStoreButtonId),
                optionsText(kStoreDefaultsText, language));
  setWindowText(dotscreen::platform::GetDlgItem(window, dotscreen::resources::kRestoreButtonId),
                optionsText(kRestoreDefaultsText, language));
  if (!defaultsEnabled) {
    dotscreen::platform::EnableWindow(
        dotscreen::platform::GetDlgItem(window, dotscreen::resources::kStoreButtonId), 0);
    dotscreen::platform::EnableWindow(
        dotscreen::platform::GetDlgItem(window, dotscreen::resources::kRestoreButtonId), 0);
  }
  return 0;
}

dotscreen::platform::INT_PTR AEFxOptionDialog::onCommand(dotscreen::platform::HWND window,
                                                         std::uint16_t,
                                                         dotscreen::platform::WPARAM wordParam,
                                                         dotscreen::platform::LPARAM) {
  switch (dotscreen::platform::LOWORD(wordParam)) {
    case dotscreen::platform::IDOK:
    case dotscreen::platform::IDCANCEL:
      dotscreen::platform::EndDialog(window, kOptionsClosed);
      return 0;
    case dotscreen::resources::kStoreButtonId:
      dotscreen::platform::EndDialog(window, kOptionsStore);
      return 0;
    case dotscreen::resources::kRestoreButtonId:
      dotscreen::platform::EndDialog(window, kOptionsRestore);
      return 0;
    default: return 1;
  }
}

}  // namespace FxOptionDlg
