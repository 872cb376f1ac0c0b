// Modal dialogs from the module's templates, their controls and window placement, with the
// names and argument lists of the Windows calls, over the host's window system.
#pragma once

#include <cstdint>

#include "PF_WindowSystem.h"

namespace dotscreen::platform {

using HWND = PF_WindowHandle;
using WPARAM = PF_WParam;
using LPARAM = PF_LParam;
using INT_PTR = PF_DialogResult;
using UINT = A_u_long;
using BOOL = int;
using DLGPROC = PF_DialogProc;
using RECT = PF_WindowRect;

inline constexpr UINT WM_DESTROY = PF_WM_DESTROY;
inline constexpr UINT WM_CLOSE = PF_WM_CLOSE;
inline constexpr UINT WM_NOTIFY = PF_WM_NOTIFY;
inline constexpr UINT WM_INITDIALOG = PF_WM_INITDIALOG;
inline constexpr UINT WM_COMMAND = PF_WM_COMMAND;
inline constexpr int IDOK = PF_IDOK;
inline constexpr int IDCANCEL = PF_IDCANCEL;

inline constexpr std::uint16_t LOWORD(WPARAM w) { return static_cast<std::uint16_t>(w & 0xFFFF); }
inline constexpr std::uint16_t HIWORD(WPARAM w) {
  return static_cast<std::uint16_t>((w >> 16) & 0xFFFF);
}

// A loaded module, whose resources hold the dialog templates.
struct ModuleRecord;
using HMODULE = const ModuleRecord*;

// The module of the effect itself when `path` names the file it was loaded from (compared
// after resolving links and relative parts); null for any other path.
HMODULE GetModuleHandleA(const char* path);

// Runs `dialog` (a template of `module`, as the module's resources give it) modally over
// `parent`, the procedure getting WM_INITDIALOG with `initParam`. -1 when the dialog cannot
// start: no window system (a null parent), no module or no template.
INT_PTR DialogBoxIndirectParamA(HMODULE module, const PF_DialogTemplate* dialog, HWND parent,
                                DLGPROC proc, LPARAM initParam);

BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int itemId);
HWND GetParent(HWND window);
BOOL SetWindowTextA(HWND window, const char* text);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL MoveWindow(HWND window, int left, int top, int width, int height, BOOL repaint);

}  // namespace dotscreen::platform
