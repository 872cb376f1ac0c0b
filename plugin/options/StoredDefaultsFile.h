// The settings file of stored defaults: where it lives, which section this version reads,
// parameter setup with it, and its removal.
#pragma once

#include "PF_EffectAPI.h"

namespace dotscreen::options {

// Under the user's application-data folder.
inline constexpr char kDefaultsFolder[] = "VELLUM/Tonework";
inline constexpr char kDefaultsFileName[] = "Dotscreen.ini";

// Writes the settings file's full path into `path` (MAX_PATH bytes). Returns false, with an
// empty text, when the application-data folder is unknown or the path does not fit.
bool defaultsFilePath(char* path);

// Deletes the settings file (a missing one is no error), then every folder that this leaves
// empty, walking up towards the application-data folder and never removing that folder or
// anything outside it; the walk stops at the first folder that cannot be removed.
void deleteDefaultsFile(const char* path);

// PF_Cmd_PARAMS_SETUP: sets the registry's stored-defaults section ("Version=1.5", or empty
// when the host does not use stored defaults), adds every parameter to the host in host
// order with the settings file (or none), and reports the input layer plus every parameter
// in num_params, also when an addition fails. Returns the first failure.
PF_Err setupParamsWithStoredDefaults(PF_InData* in, PF_OutData* out);

}  // namespace dotscreen::options
