// Dialogs: the Windows dialog calls over the host's window system.
#include "platform/Dialogs.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstring>
#include <string>

namespace dotscreen::platform {

struct ModuleRecord {};

namespace {

const ModuleRecord kThisModule{};

// The canonical path of the file this code was loaded from.
std::string thisModulePath() {
  Dl_info info{};
  if (!dladdr(&kThisModule, &info) || !info.dli_fname) return {};
  char resolved[PATH_MAX];
  return realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string();
}

bool succeeded(PF_Err err) { return err == PF_Err_NONE; }

}  // namespace

HMODULE GetModuleHandleA(const char* path) {
  if (!path || !*path) return nullptr;
  char resolved[PATH_MAX];
  if (!realpath(path, resolved)) return nullptr;
  static const std::string self = thisModulePath();
  return !self.empty() && self == resolved ? &kThisModule : nullptr;
}

INT_PTR DialogBoxIndirectParamA(HMODULE module, const PF_DialogTemplate* dialog, HWND parent,
                                DLGPROC proc, LPARAM initParam) {
  if (!module || !dialog || !parent || !parent->run_modal_dialog) return -1;
  return parent->run_modal_dialog(parent, dialog, proc, initParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  return dialog && succeeded(dialog->end_dialog(dialog, result));
}

HWND GetDlgItem(HWND dialog, int itemId) {
  return dialog ? dialog->get_dialog_item(dialog, itemId) : nullptr;
}

HWND GetParent(HWND window) { return window ? window->get_parent(window) : nullptr; }

BOOL SetWindowTextA(HWND window, const char* text) {
  return window && succeeded(window->set_window_text(window, text ? text : ""));
}

BOOL EnableWindow(HWND window, BOOL enable) {
  return window && succeeded(window->enable_window(window, enable ? 1 : 0));
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  return window && rect && succeeded(window->get_window_rect(window, rect));
}

BOOL MoveWindow(HWND window, int left, int top, int width, int height, BOOL repaint) {
  return window &&
         succeeded(window->move_window(window, left, top, width, height, repaint ? 1 : 0));
}

}  // namespace dotscreen::platform
