#include <gtest/gtest.h>

#include <string>

#include "share/AEUtil/AEException.h"
#include "share/AEUtil/ErrorCodeText.h"

namespace {

using AEUtil::AEException;

TEST(AEException, MessageIsLocationPrefixThenFormattedText) {
  const AEException e(PF_Err_OUT_OF_MEMORY, 151, "share/AEUtil/WorldSuite.cpp", "%s needs %d bytes",
                      "buffer", 64);
  EXPECT_EQ(e.code, PF_Err_OUT_OF_MEMORY);
  EXPECT_STREQ(e.what(), "share/AEUtil/WorldSuite.cpp(151): buffer needs 64 bytes");
}

TEST(AEException, EachPartIsBoundedAt2048Bytes) {
  const std::string longFile(3000, 'f');
  const std::string longText(3000, 't');
  const AEException e(PF_Err_INTERNAL_STRUCT_DAMAGED, 7, longFile.c_str(), "%s", longText.c_str());
  // The prefix keeps 2047 characters of "<file>(7): ", the text 2047 of its own.
  const std::string message = e.what();
  ASSERT_EQ(message.size(), 2047u + 2047u);
  EXPECT_EQ(message.substr(0, 2047), std::string(2047, 'f'));
  EXPECT_EQ(message.substr(2047), std::string(2047, 't'));
}

TEST(AEException, CopiesKeepCodeAndMessage) {
  AEException copy(0, 0, "", "%s", "");
  {
    const AEException original(PF_Err_UNRECOGNIZED_PARAM_TYPE, 3, "f.cpp", "format %d", 9);
    copy = original;
  }
  EXPECT_EQ(copy.code, PF_Err_UNRECOGNIZED_PARAM_TYPE);
  EXPECT_STREQ(copy.what(), "f.cpp(3): format 9");
}

TEST(ErrorCodeText, NamesEveryCodeOfTheTable) {
  struct Case {
    PF_Err code;
    const char* name;
  };
  constexpr Case kCases[] = {
      {0, "PF_Err_NONE"},
      {1, ""},
      {2, ""},
      {3, ""},
      {4, "PF_Err_OUT_OF_MEMORY"},
      {5, "unknown"},
      {511, "unknown"},
      {512, "PF_Err_INTERNAL_STRUCT_DAMAGED"},
      {513, "PF_Err_INVALID_INDEX"},
      {514, "PF_Err_UNRECOGNIZED_PARAM_TYPE"},
      {515, "PF_Err_INVALID_CALLBACK"},
      {516, "PF_Err_BAD_CALLBACK_PARAM"},
      {517, "PF_Interrupt_CANCEL"},
      {518, "PF_Err_CANNOT_PARSE_KEYFRAME_TEXT"},
      {519, "unknown"},
      {600, "unknown"},
      {-1, "unknown"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_STREQ(AEUtil::errorCodeText(c.code), c.name);
  }
}

}  // namespace
