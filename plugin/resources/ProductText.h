// The product texts: the effect's name and credits, in the interface language.
#pragma once

#include "resources/InterfaceLanguage.h"

namespace dotscreen::resources {

enum ProductTextId : int {
  kProductTitle = 0,    // the options dialog's title
  kProductCredits = 1,  // the About text's last line
};

// The entry's text in `language`; in Japanese a missing Japanese text falls back to the
// English one, in English a missing English text is empty. Unknown ids give the empty text.
// Never null.
const char* productTextIn(int id, InterfaceLanguage language);

// The same in the process's interface language.
const char* productText(int id);

}  // namespace dotscreen::resources
