// OptionsDialogCommand: running the dialog and carrying out its result.
#include "options/OptionsDialogCommand.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "options/AEFxOptionDialog.h"
#include "options/OptionsText.h"
#include "options/StoredDefaultsFile.h"
#include "params/GetParamFromArray.h"
#include "params/ParamReading.h"
#include "params/ParamRegistry.h"
#include "params/StoredDefaults.h"
#include "platform/ShellFiles.h"
#include "resources/DialogTemplate201.h"
#include "resources/InterfaceLanguage.h"
#include "resources/ProductText.h"
#include "share/AEUtil/SuiteCache.h"

namespace dotscreen::options {

namespace {

template <class T>
T platformData(PF_InData* in, PF_PlatDataID which, T none) {
  T value = none;
  if (in->utils && in->utils->get_platform_data &&
      in->utils->get_platform_data(in->effect_ref, which, &value) == PF_Err_NONE)
    return value;
  return none;
}

void storeCurrentValues(PF_ParamDef* params[], const char* iniPath) {
  const params::ParamRegistry& registry = params::ParamRegistry::instance();
  // About 80 KB: too much for a host thread's stack.
  auto state = std::make_unique<params::ParamReadState>();
  params::GetParamFromArray reader(params);
  const PF_Err readErr = params::readAllValues(nullptr, reader, *state);
  params::releaseAllValues(reader, *state);
  // Values after a failed read are zeros, not the user's: storing them would overwrite good
  // defaults.
  if (readErr != PF_Err_NONE) return;
  registry.forEachInHostOrder([&](params::BaseParam& param) {
    param.storeDefault(iniPath, *state);
    return PF_Err_NONE;
  });
}

}  // namespace

namespace OptionsDialogCommand {

PF_Err run(PF_InData* in, PF_ParamDef* params[]) {
  // No host blocks, no host to show a dialog over.
  if (!in) return PF_Err_NONE;
  AEUtil::SuiteCache suites(in);
  const platform::HWND mainWindow = platformData<platform::HWND>(in, PF_PlatData_MAIN_WND, nullptr);
  char modulePath[platform::MAX_PATH] = {};
  if (in->utils && in->utils->get_platform_data)
    in->utils->get_platform_data(in->effect_ref, PF_PlatData_EXE_FILE_PATH, modulePath);
  modulePath[platform::MAX_PATH - 1] = '\0';

  FxOptionDlg::AEFxOptionDialog dialog(platform::GetModuleHandleA(modulePath), mainWindow,
                                       resources::kOptionsDialogId);
  dialog.language = resources::interfaceLanguage() == resources::InterfaceLanguage::Japanese
                        ? FxOptionDlg::kLanguageJapanese
                        : FxOptionDlg::kLanguageEnglish;
  dialog.defaultsEnabled = params::usesStoredDefaults(in);
  std::snprintf(dialog.title, sizeof dialog.title, "%s",
                resources::productText(resources::kProductTitle));

  const platform::INT_PTR result = dialog.doModal();
  if (result != FxOptionDlg::kOptionsStore && result != FxOptionDlg::kOptionsRestore)
    return PF_Err_NONE;

  char path[platform::MAX_PATH] = {};
  const bool havePath = defaultsFilePath(path);
  if (havePath) {
    char folder[platform::MAX_PATH];
    std::memcpy(folder, path, sizeof folder);
    platform::PathRemoveFileSpecA(folder);
    platform::SHCreateDirectoryExA(nullptr, folder, nullptr);
  }
  if (result == FxOptionDlg::kOptionsStore) {
    storeCurrentValues(params, havePath ? path : nullptr);
  } else {
    deleteDefaultsFile(path);
  }
  return PF_Err_NONE;
}

}  // namespace OptionsDialogCommand

}  // namespace dotscreen::options
