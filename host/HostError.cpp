// Command failures and the host's names of command and error codes.
#include "HostError.h"

#include "PF_Commands.h"

namespace pfhost {

namespace {

std::string describe(const std::string& command, PF_Err code, const std::string& message) {
  std::string text =
      command + " failed with error " + std::to_string(code) + " (" + errorName(code) + ")";
  if (!message.empty()) text += ": " + message;
  return text;
}

}  // namespace

CommandError::CommandError(const std::string& command, PF_Err code, const std::string& message)
    : HostError(describe(command, code, message)),
      commandName(command),
      errorCode(code),
      effectMessage(message) {}

std::string describeCommandError(const std::string& doing, const CommandError& error) {
  std::string text =
      doing + " (" + errorName(error.code()) + ", code " + std::to_string(error.code()) + ")";
  if (!error.message().empty()) text += ": " + error.message();
  return text;
}

std::string commandName(A_long command) {
  static constexpr const char* kNames[] = {"PF_Cmd_ABOUT",
                                           "PF_Cmd_GLOBAL_SETUP",
                                           "PF_Cmd_UNUSED_0",
                                           "PF_Cmd_GLOBAL_SETDOWN",
                                           "PF_Cmd_PARAMS_SETUP",
                                           "PF_Cmd_SEQUENCE_SETUP",
                                           "PF_Cmd_SEQUENCE_RESETUP",
                                           "PF_Cmd_SEQUENCE_FLATTEN",
                                           "PF_Cmd_SEQUENCE_SETDOWN",
                                           "PF_Cmd_DO_DIALOG",
                                           "PF_Cmd_FRAME_SETUP",
                                           "PF_Cmd_RENDER",
                                           "PF_Cmd_FRAME_SETDOWN",
                                           "PF_Cmd_USER_CHANGED_PARAM",
                                           "PF_Cmd_UPDATE_PARAMS_UI",
                                           "PF_Cmd_EVENT",
                                           "PF_Cmd_GET_EXTERNAL_DEPENDENCIES",
                                           "PF_Cmd_COMPLETELY_GENERAL",
                                           "PF_Cmd_QUERY_DYNAMIC_FLAGS",
                                           "PF_Cmd_AUDIO_RENDER",
                                           "PF_Cmd_AUDIO_SETUP",
                                           "PF_Cmd_AUDIO_SETDOWN",
                                           "PF_Cmd_ARBITRARY_CALLBACK",
                                           "PF_Cmd_SMART_PRE_RENDER",
                                           "PF_Cmd_SMART_RENDER"};
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == PF_Cmd_NUM_CMDS);
  if (command >= 0 && command < PF_Cmd_NUM_CMDS) return kNames[command];
  return "command " + std::to_string(command);
}

const char* errorName(PF_Err code) { return PF_ErrorName(code); }

}  // namespace pfhost
