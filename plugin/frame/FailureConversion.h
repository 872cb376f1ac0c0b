// The one place where failures below the handlers become a host error code and a message.
#pragma once

#include <exception>

#include "PF_EffectAPI.h"
#include "share/AEUtil/AEException.h"
#include "share/AEUtil/ErrorCodeText.h"

namespace dotscreen::frame {

// "Unknown error" in Japanese, in the Shift-JIS code page the host shows it in.
inline constexpr char kUnknownErrorText[] = "\x95\x73\x96\xBE\x82\xC8\x83\x47\x83\x89\x81\x5B";

// Copies `text` into out_data's return_msg, cut to fit with its terminator, and returns
// `code`. Cannot throw; a null out_data or text leaves nothing to write.
PF_Err reportFailure(PF_OutData* out, PF_Err code, const char* text) noexcept;

// Writes "error code = <code>\n<name>" for a host error code thrown bare.
PF_Err reportErrorCode(PF_OutData* out, PF_Err code) noexcept;

// Runs `body` (returning PF_Err) and turns what it throws into a result, in this order:
// AEException (its code and message), any other standard exception (512 and its text), a
// bare PF_Err (that code, spelled), anything else (512, kUnknownErrorText). A result the
// body returns is passed on unchanged, and no out flag is touched.
template <class Body>
PF_Err convertFailures(PF_OutData* out, Body&& body) noexcept {
  try {
    return body();
  } catch (const AEUtil::AEException& e) {
    return reportFailure(out, e.code, e.what());
  } catch (const std::exception& e) {
    return reportFailure(out, PF_Err_INTERNAL_STRUCT_DAMAGED, e.what());
  } catch (PF_Err code) {
    return reportErrorCode(out, code);
  } catch (...) {
    return reportFailure(out, PF_Err_INTERNAL_STRUCT_DAMAGED, kUnknownErrorText);
  }
}

}  // namespace dotscreen::frame
