#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "frame/FailureConversion.h"

using namespace dotscreen::frame;

namespace {

using AEUtil::AEException;

struct Case {
  const char* what;
  std::function<PF_Err()> body;
  PF_Err code;
  std::string message;
};

TEST(FailureConversion, EachKindOfFailureGivesItsCodeAndText) {
  const Case kCases[] = {
      {"AEException",
       []() -> PF_Err {
         throw AEException(PF_Err_OUT_OF_MEMORY, 12, "x.cpp", "no room for %d", 3);
       },
       PF_Err_OUT_OF_MEMORY, "x.cpp(12): no room for 3"},
      {"allocation failure", []() -> PF_Err { throw std::bad_alloc(); },
       PF_Err_INTERNAL_STRUCT_DAMAGED, std::bad_alloc().what()},
      {"standard exception", []() -> PF_Err { throw std::runtime_error("went wrong"); },
       PF_Err_INTERNAL_STRUCT_DAMAGED, "went wrong"},
      {"bare code", []() -> PF_Err { throw PF_Err{PF_Err_BAD_CALLBACK_PARAM}; },
       PF_Err_BAD_CALLBACK_PARAM, "error code = 516\nPF_Err_BAD_CALLBACK_PARAM"},
      {"bare unnamed code", []() -> PF_Err { throw PF_Err{600}; }, 600,
       "error code = 600\nunknown"},
      {"anything else", []() -> PF_Err { throw 2.5; }, PF_Err_INTERNAL_STRUCT_DAMAGED,
       "\x95\x73\x96\xBE\x82\xC8\x83\x47\x83\x89\x81\x5B"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    PF_OutData out{};
    out.out_flags = 0x11;
    out.out_flags2 = 0x22;
    EXPECT_EQ(convertFailures(&out, c.body), c.code);
    EXPECT_EQ(std::string(out.return_msg), c.message);
    EXPECT_EQ(out.out_flags, 0x11);
    EXPECT_EQ(out.out_flags2, 0x22);
  }
}

TEST(FailureConversion, HandlerResultPassesUntouched) {
  PF_OutData out{};
  std::snprintf(out.return_msg, sizeof out.return_msg, "kept");
  EXPECT_EQ(convertFailures(&out, [] { return PF_Err{PF_Err_INVALID_INDEX}; }),
            PF_Err_INVALID_INDEX);
  EXPECT_STREQ(out.return_msg, "kept");
  EXPECT_EQ(convertFailures(&out, [] { return PF_Err{PF_Err_NONE}; }), PF_Err_NONE);
  EXPECT_STREQ(out.return_msg, "kept");
}

TEST(FailureConversion, LongMessageIsCutToTheField) {
  PF_OutData out{};
  const std::string text(1000, 'm');
  EXPECT_EQ(
      convertFailures(&out, [&]() -> PF_Err { throw AEException(9, 1, "f", "%s", text.c_str()); }),
      9);
  EXPECT_EQ(std::string(out.return_msg), "f(1): " + std::string(PF_MAX_EFFECT_MSG_LEN - 6, 'm'));
}

TEST(FailureConversion, NoOutDataStillGivesTheCode) {
  EXPECT_EQ(convertFailures(nullptr, []() -> PF_Err { throw std::bad_alloc(); }),
            PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(convertFailures(nullptr, []() -> PF_Err { throw PF_Err{517}; }), 517);
}

}  // namespace
