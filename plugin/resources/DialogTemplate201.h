// Dialog template 201: the options dialog as the module carries it, in Japanese.
#pragma once

#include "PF_WindowSystem.h"
#include "platform/Dialogs.h"

namespace dotscreen::resources {

inline constexpr int kOptionsDialogId = 201;
inline constexpr int kTemplateLanguageJapanese = 1041;  // Windows language id

// Control ids.
inline constexpr int kGroupBoxId = 2000;
inline constexpr int kStoreButtonId = 2001;
inline constexpr int kRestoreButtonId = 2002;

// The template's control texts: the Japanese wording of the options texts, in UTF-8 (the
// front end's text encoding; the source file is UTF-8 too).
inline constexpr char kGroupTextJapanese[] = "設定 （次回起動から有効になります）";
inline constexpr char kStoreTextJapanese[] = "現在のパラメータ設定をデフォルト値として記憶する";
inline constexpr char kRestoreTextJapanese[] = "パラメータのデフォルト値設定を初期状態に復帰する";

// The frame (modal, title bar, system menu), "MS UI Gothic" 9 points, at 22, 17, 235 x 170
// dialog units, title "Option"; OK, the group box, the two action buttons and the logo.
const PF_DialogTemplate& dialogTemplate201();

// The module's dialog resource with that id: null without a module or for an id it does not
// hold.
const PF_DialogTemplate* LoadDialogTemplate(platform::HMODULE module, int templateId);

}  // namespace dotscreen::resources
