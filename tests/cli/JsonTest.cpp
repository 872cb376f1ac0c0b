// The preset JSON reader and writer.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "CliError.h"
#include "CliRunner.h"
#include "Json.h"
#include "Preset.h"

namespace {

using cli::Json;

TEST(Json, ReadsAndWritesBack) {
  const std::string text = R"({"values": {"Dot Shape": "Star", "Dot Size": 12.5, "On": true,
    "Nothing": null, "Esc": "a\"b\\c\n\u00e9\ud83d\ude00"},
    "keyframes": {"Global Rotation": [[0, 0], [48, -90]]}, "empty": [], "obj": {}})";
  const Json doc = Json::parse(text);
  EXPECT_EQ(doc.member("values")->member("Dot Shape")->asString(), "Star");
  EXPECT_EQ(doc.member("values")->member("Dot Size")->asNumber(), 12.5);
  EXPECT_TRUE(doc.member("values")->member("On")->asBool());
  EXPECT_TRUE(doc.member("values")->member("Nothing")->isNull());
  EXPECT_EQ(doc.member("values")->member("Esc")->asString(), "a\"b\\c\n\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(
      doc.member("keyframes")->member("Global Rotation")->asArray()[1].asArray()[1].asNumber(),
      -90.0);
  EXPECT_EQ(doc.member("absent"), nullptr);
  // Writing and reading again gives the same tree, written the same way.
  const std::string dumped = doc.dump();
  EXPECT_EQ(Json::parse(dumped).dump(), dumped);
  EXPECT_NE(dumped.find("[48, -90]"), std::string::npos) << dumped;
  EXPECT_EQ(Json(0.1).dump(), "0.1");
  EXPECT_EQ(Json(1000.0).dump(), "1000");
}

TEST(Json, ErrorsGiveLineAndColumn) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"{\"a\": 1,}", "line 1, column 9: expected a member name"},
      {"{\n  \"a\" 1}", "line 2, column 7: expected ':'"},
      {"[1, 2", "expected ']'"},
      {"\"open", "unterminated string"},
      {"{} x", "unexpected text after the value"},
      {"tru", "expected a value"},
      {"\"\\q\"", "bad escape"},
      {"", "unexpected end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Json::parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(Json::parse(std::string(100, '[') + std::string(100, ']')), std::invalid_argument);
}

}  // namespace
