// ProductText: the table of product texts.
#include "resources/ProductText.h"

#include <iterator>

namespace dotscreen::resources {

namespace {

struct ProductEntry {
  const char* japanese;
  const char* english;  // null: none
};

// The product has no English wording of its own for these: an English interface shows none.
constexpr ProductEntry kProductTexts[] = {
    {"Dotscreen", nullptr},
    {"(c) VELLUM / Tonework", nullptr},
};

}  // namespace

const char* productTextIn(int id, InterfaceLanguage language) {
  if (id < 0 || id >= static_cast<int>(std::size(kProductTexts))) return "";
  const ProductEntry& entry = kProductTexts[id];
  const char* text =
      language == InterfaceLanguage::Japanese && entry.japanese ? entry.japanese : entry.english;
  return text ? text : "";
}

const char* productText(int id) { return productTextIn(id, interfaceLanguage()); }

}  // namespace dotscreen::resources
