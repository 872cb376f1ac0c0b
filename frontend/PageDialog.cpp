// Dialogs answered by plan, and described for a page.
#include "PageDialog.h"

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imageio.h>

#include <vector>

namespace frontend {

namespace {

const char* kindName(PF_DialogItemKind kind) {
  switch (kind) {
    case PF_DialogItem_GROUP_BOX: return "group";
    case PF_DialogItem_PICTURE: return "picture";
    default: return "button";
  }
}

}  // namespace

void PageDialog::plan(pfhost::DialogInput input) {
  std::lock_guard lock(mutex_);
  planned_ = input;
}

void PageDialog::setShift(bool down) {
  std::lock_guard lock(mutex_);
  shift_ = down;
}

pfhost::DialogInput PageDialog::nextInput(const pfhost::DialogView& dialog) {
  std::lock_guard lock(mutex_);
  last_ = dialog;
  if (!planned_) return pfhost::DialogInput::escape();
  const pfhost::DialogInput input = *planned_;
  planned_.reset();
  return input;
}

bool PageDialog::isKeyDown(A_long virtualKey) {
  std::lock_guard lock(mutex_);
  return virtualKey == PF_VK_SHIFT && shift_;
}

std::optional<pfhost::DialogView> PageDialog::lastDialog() const {
  std::lock_guard lock(mutex_);
  return last_;
}

Json dialogJson(const pfhost::DialogView& dialog) {
  const PF_DialogTemplate& t = *dialog.dialogTemplate;
  Json controls = Json::array();
  // The running dialog's controls are the template's items, in the same order.
  for (std::size_t i = 0; i < dialog.controls.size() && i < static_cast<std::size_t>(t.item_count);
       ++i) {
    const PF_DialogItem& item = t.items[i];
    const pfhost::DialogControl& c = dialog.controls[i];
    Json control = {{"id", c.id},
                    {"kind", kindName(c.kind)},
                    {"text", c.text},
                    {"enabled", c.enabled},
                    {"default", c.kind == PF_DialogItem_DEFAULT_BUTTON},
                    {"left", item.left},
                    {"top", item.top},
                    {"width", item.width},
                    {"height", item.height}};
    if (item.bitmap != nullptr) control["bitmap"] = item.bitmap->id;
    controls.push_back(std::move(control));
  }
  return {
      {"title", dialog.title},
      {"font", {{"name", t.font_name != nullptr ? t.font_name : ""}, {"points", t.font_points}}},
      {"width", t.width},
      {"height", t.height},
      {"controls", std::move(controls)}};
}

std::optional<std::string> dialogBitmapPng(const pfhost::DialogView& dialog, A_long bitmapId) {
  const PF_DialogTemplate& t = *dialog.dialogTemplate;
  const PF_DialogBitmap* bitmap = nullptr;
  for (A_long i = 0; i < t.item_count; ++i)
    if (t.items[i].bitmap != nullptr && t.items[i].bitmap->id == bitmapId)
      bitmap = t.items[i].bitmap;
  if (bitmap == nullptr || bitmap->bits_per_pixel != 24 || bitmap->width <= 0 ||
      bitmap->height <= 0)
    return std::nullopt;
  // Rows of blue, green, red bytes become red, green, blue.
  const auto width = static_cast<std::size_t>(bitmap->width);
  std::vector<unsigned char> rgb(width * static_cast<std::size_t>(bitmap->height) * 3);
  for (A_long y = 0; y < bitmap->height; ++y) {
    const A_u_char* row = bitmap->pixels + static_cast<std::size_t>(y) * bitmap->row_bytes;
    unsigned char* out = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    for (std::size_t x = 0; x < width; ++x) {
      out[x * 3] = row[x * 3 + 2];
      out[x * 3 + 1] = row[x * 3 + 1];
      out[x * 3 + 2] = row[x * 3];
    }
  }
  std::vector<unsigned char> encoded;
  OIIO::Filesystem::IOVecOutput proxy(encoded);
  auto out = OIIO::ImageOutput::create("bitmap.png");
  if (!out) return std::nullopt;
  out->set_ioproxy(&proxy);
  const OIIO::ImageSpec spec(bitmap->width, bitmap->height, 3, OIIO::TypeDesc::UINT8);
  if (!out->open("bitmap.png", spec) || !out->write_image(OIIO::TypeDesc::UINT8, rgb.data()) ||
      !out->close())
    return std::nullopt;
  return std::string(encoded.begin(), encoded.end());
}

}  // namespace frontend
