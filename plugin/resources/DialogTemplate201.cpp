// DialogTemplate201: the options dialog's template, and the module's dialog resources.
#include "resources/DialogTemplate201.h"

#include <iterator>

#include "resources/LogoBitmap203.h"

namespace dotscreen::resources {

namespace {

constexpr PF_DialogItemStyle kTabStop = PF_DialogStyle_TABSTOP;

const PF_DialogItem* items() {
  static const PF_DialogItem kItems[] = {
      {PF_IDOK, PF_DialogItem_DEFAULT_BUTTON, kTabStop | PF_DialogStyle_GROUP, "OK", nullptr, 180,
       144, 36, 18},
      {kGroupBoxId, PF_DialogItem_GROUP_BOX, PF_DialogStyle_NONE, kGroupTextJapanese, nullptr, 6, 6,
       222, 76},
      {kStoreButtonId, PF_DialogItem_BUTTON, kTabStop, kStoreTextJapanese, nullptr, 36, 30, 162,
       15},
      {kRestoreButtonId, PF_DialogItem_BUTTON, kTabStop, kRestoreTextJapanese, nullptr, 36, 50, 162,
       15},
      {PF_DialogItem_NO_ID, PF_DialogItem_PICTURE, PF_DialogStyle_NONE, nullptr, &logoBitmap203(),
       12, 90, 209, 43},
  };
  static_assert(std::size(kItems) == 5);
  return kItems;
}

}  // namespace

const PF_DialogTemplate& dialogTemplate201() {
  static const PF_DialogTemplate kTemplate{
      kOptionsDialogId,
      kTemplateLanguageJapanese,
      PF_DialogFrame_MODAL | PF_DialogFrame_TITLE_BAR | PF_DialogFrame_SYSTEM_MENU,
      "Option",
      "MS UI Gothic",
      9,
      22,
      17,
      235,
      170,
      5,
      items()};
  return kTemplate;
}

const PF_DialogTemplate* LoadDialogTemplate(platform::HMODULE module, int templateId) {
  return module && templateId == kOptionsDialogId ? &dialogTemplate201() : nullptr;
}

}  // namespace dotscreen::resources
