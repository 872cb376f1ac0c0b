// The studio's access check: token, Host and Origin, each refused alone.
#include "AccessGuard.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using studio::AccessGuard;
using studio::RequestOrigin;

struct GuardCase {
  const char* what;
  RequestOrigin request;
  const char* refusal;  // a part of the reason, or null when the request passes
};

TEST(AccessGuard, TokenHostAndOrigin) {
  const AccessGuard guard("secret-token", 8123);
  const GuardCase cases[] = {
      {"the page's own request", {"secret-token", "127.0.0.1:8123", std::nullopt}, nullptr},
      {"localhost", {"secret-token", "localhost:8123", "http://localhost:8123"}, nullptr},
      {"same origin", {"secret-token", "127.0.0.1:8123", "http://127.0.0.1:8123"}, nullptr},
      {"no token", {std::nullopt, "127.0.0.1:8123", std::nullopt}, "no token"},
      {"empty token", {"", "127.0.0.1:8123", std::nullopt}, "wrong token"},
      {"token's prefix", {"secret-toke", "127.0.0.1:8123", std::nullopt}, "wrong token"},
      {"token and more", {"secret-tokenX", "127.0.0.1:8123", std::nullopt}, "wrong token"},
      {"no Host", {"secret-token", std::nullopt, std::nullopt}, "Host"},
      {"rebound name", {"secret-token", "attacker.example:8123", std::nullopt}, "Host"},
      {"other port", {"secret-token", "127.0.0.1:8124", std::nullopt}, "Host"},
      {"no port", {"secret-token", "127.0.0.1", std::nullopt}, "Host"},
      {"port's prefix", {"secret-token", "127.0.0.1:812", std::nullopt}, "Host"},
      {"foreign origin", {"secret-token", "127.0.0.1:8123", "http://attacker.example"}, "attacker"},
      {"origin of another port",
       {"secret-token", "127.0.0.1:8123", "http://localhost:9000"},
       "9000"},
      {"https origin", {"secret-token", "127.0.0.1:8123", "https://127.0.0.1:8123"}, "https"},
      {"opaque origin", {"secret-token", "127.0.0.1:8123", "null"}, "null"},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto why = guard.refusal(c.request);
    if (c.refusal == nullptr) {
      EXPECT_FALSE(why.has_value()) << *why;
    } else {
      ASSERT_TRUE(why.has_value());
      EXPECT_NE(why->find(c.refusal), std::string::npos) << *why;
    }
  }
}

TEST(AccessGuard, RandomTokensAreLongAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string token = AccessGuard::randomToken();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
