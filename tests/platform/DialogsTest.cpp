// Modal dialogs through the window system: when they cannot start, and what they are sent.
#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "support/FakeWindowSystem.h"

using namespace dotscreen::platform;

namespace {

PF_DialogResult endWithSeven(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) EndDialog(window, 7);
  return 0;
}

TEST(Dialogs, ModuleIsTheFileThisCodeCameFrom) {
  EXPECT_NE(GetModuleHandleA("/proc/self/exe"), nullptr);
  EXPECT_EQ(GetModuleHandleA("/bin/sh"), nullptr);
  EXPECT_EQ(GetModuleHandleA("/no/such/module.so"), nullptr);
  EXPECT_EQ(GetModuleHandleA(""), nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), nullptr);
}

const PF_DialogTemplate kTemplate{7, 1033,   PF_DialogFrame_MODAL, "T", "F", 9, 0, 0, 10, 10,
                                  0, nullptr};

TEST(Dialogs, RunsTheTemplateOverTheParent) {
  FakeWindowSystem windows;
  HMODULE module = GetModuleHandleA("/proc/self/exe");
  EXPECT_EQ(DialogBoxIndirectParamA(module, &kTemplate, windows.mainWindow(), &endWithSeven, 0), 7);
  EXPECT_EQ(windows.shownTemplate, &kTemplate);
  EXPECT_EQ(windows.messages, (std::vector<A_u_long>{WM_INITDIALOG, WM_DESTROY}));
}

TEST(Dialogs, CannotStartWithoutWindowSystemModuleOrTemplate) {
  FakeWindowSystem windows;
  HMODULE module = GetModuleHandleA("/proc/self/exe");
  EXPECT_EQ(DialogBoxIndirectParamA(module, &kTemplate, nullptr, &endWithSeven, 0), -1);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kTemplate, windows.mainWindow(), &endWithSeven, 0),
            -1);
  EXPECT_EQ(DialogBoxIndirectParamA(module, nullptr, windows.mainWindow(), &endWithSeven, 0), -1);
  EXPECT_EQ(windows.runs, 0);
}

TEST(Dialogs, CallsOnNullWindowsFail) {
  RECT rect{1, 2, 3, 4};
  EXPECT_FALSE(GetWindowRect(nullptr, &rect));
  EXPECT_FALSE(SetWindowTextA(nullptr, "x"));
  EXPECT_FALSE(EnableWindow(nullptr, 0));
  EXPECT_FALSE(MoveWindow(nullptr, 0, 0, 1, 1, 1));
  EXPECT_EQ(GetDlgItem(nullptr, 1), nullptr);
  EXPECT_EQ(GetParent(nullptr), nullptr);
}

}  // namespace
