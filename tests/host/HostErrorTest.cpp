// The one text front ends show for an effect command's failure.
#include <gtest/gtest.h>

#include "HostError.h"
#include "PF_Commands.h"

namespace {

using pfhost::CommandError;

TEST(DescribeCommandError, NamesTheCodeAndKeepsTheEffectsMessage) {
  struct Case {
    const char* what;
    CommandError error;
    const char* expected;
  };
  const Case cases[] = {
      {"with the effect's message",
       CommandError("PF_Cmd_RENDER", PF_Err_INTERNAL_STRUCT_DAMAGED, "no memory for the dots"),
       "the effect failed to render frame 3 (PF_Err_INTERNAL_STRUCT_DAMAGED, code 512): "
       "no memory for the dots"},
      {"without one, no dangling colon", CommandError("PF_Cmd_RENDER", PF_Err_OUT_OF_MEMORY, ""),
       "the effect failed to render frame 3 (PF_Err_OUT_OF_MEMORY, code 4)"},
      {"a code the interface does not name",
       CommandError("PF_Cmd_RENDER", static_cast<PF_Err>(4242), "odd"),
       "the effect failed to render frame 3 (unknown, code 4242): odd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pfhost::describeCommandError("the effect failed to render frame 3", c.error),
              c.expected);
  }
}

}  // namespace
