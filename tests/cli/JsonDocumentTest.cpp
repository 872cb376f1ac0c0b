// Strict JSON reading: values in file order and their places, and every malformed text
// refused with the line and column of the fault.
#include "JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "UserError.h"

namespace {

using frontend::Json;
using frontend::JsonDocument;

std::string refusal(const std::string& text) {
  try {
    JsonDocument doc(text, "file 'f'");
  } catch (const frontend::UserError& e) {
    EXPECT_EQ(e.exitCode, frontend::kExitUsage);
    return e.what();
  }
  return "accepted";
}

TEST(JsonDocument, ReadsValuesInFileOrderAndKnowsWhereEachStarts) {
  const std::string text =
      "{\"zeta\": 1, \"alpha\": [true, null, -0.5e1],\n"
      "  \"esc\": \"a\\\"b\\\\c\\n\\u00e9\\ud83d\\ude00\",\n"
      "  \"big\": 18446744073709551615, \"\xC3\xA9t\xC3\xA9\": {\"x\": 12}}";
  const JsonDocument doc(text, "file 'f'");
  const Json& root = doc.root();
  ASSERT_TRUE(root.is_object());
  std::vector<std::string> keys;
  for (auto it = root.begin(); it != root.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "esc", "big", "\xC3\xA9t\xC3\xA9"}));
  EXPECT_EQ(root["alpha"][2], -5.0);
  EXPECT_EQ(root["esc"], "a\"b\\c\n\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(root["big"].get<std::uint64_t>(), 18446744073709551615ull);

  struct Place {
    const Json* at;
    bool name;
    const char* expected;
  };
  const Place places[] = {
      {&root, false, "line 1, column 1: "},
      {&root["zeta"], false, "line 1, column 10: "},
      {&root["zeta"], true, "line 1, column 2: "},
      {&root["alpha"][0], false, "line 1, column 23: "},
      {&root["alpha"][2], false, "line 1, column 35: "},
      {&root["esc"], true, "line 2, column 3: "},
      {&root["big"], false, "line 3, column 10: "},
      // Columns count characters: the two-byte é counts once.
      {&root["\xC3\xA9t\xC3\xA9"]["x"], false, "line 3, column 45: "},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.expected);
    try {
      if (p.name)
        doc.failAtName(*p.at, "here");
      else
        doc.fail(*p.at, "here");
    } catch (const frontend::UserError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("file 'f': ") + p.expected + "here");
    }
  }
}

TEST(JsonDocument, MalformedTextIsRefusedWithLineAndColumn) {
  struct Case {
    const char* what;
    std::string text;
    const char* place;
    const char* reason;
  };
  const Case cases[] = {
      {"leading zero", "{\"a\": 01}", "line 1, column 8", "unexpected number literal"},
      {"no integer part", "[.5]", "line 1, column 2", "invalid literal"},
      {"no fraction digits", "[1.]", "line 1, column 4", "invalid number"},
      {"no exponent digits", "[1e]", "line 1, column 4", "invalid number"},
      {"overflow", "{\n  \"a\": 1e400}", "line 2, column 8", "number overflow parsing '1e400'"},
      {"bad escape", "[\"a\\qb\"]", "line 1, column 5", "invalid string"},
      {"lone high surrogate", "[\"\\ud800\"]", "line 1, column 9",
       "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
      {"lone low surrogate", "[\"\\udc00\"]", "line 1, column 8",
       "surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF"},
      // The lead byte is judged at the byte that cannot follow it.
      {"invalid UTF-8", "[\"\xC3\"]", "line 1, column 4", "ill-formed UTF-8"},
      {"control character", "[\"a\tb\"]", "line 1, column 4", "control character"},
      {"duplicate name", "{\"a\": 1,\n \"b\": {\"a\": 2},\n \"a\": 3}", "line 3, column 2",
       "the name \"a\" is given twice in this object"},
      {"duplicate nested", "{\"a\": {\"x\": 1, \"x\": 2}}", "line 1, column 16",
       "the name \"x\" is given twice"},
      {"trailing comma", "{\"a\": 1,}", "line 1, column 9", "expected string literal"},
      {"unterminated string", "[\"open", "line 1, column 7", "missing closing quote"},
      {"text after the value", "{} x", "line 1, column 4", "expected end of input"},
      {"empty", "", "line 1, column 1", "unexpected end of input"},
      {"single quotes", "{'a': 1}", "line 1, column 2", "invalid literal"},
      {"too deep", std::string(65, '[') + std::string(65, ']'), "line 1, column 65",
       "nesting deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = refusal(c.text);
    EXPECT_NE(message.find(std::string("file 'f': ") + c.place + ": "), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
  }
  EXPECT_EQ(refusal(std::string(64, '[') + std::string(64, ']')), "accepted");
}

TEST(JsonDocument, ChecksSayWhatTheValueMustBe) {
  const JsonDocument doc("{\"n\": 1.5, \"s\": \"x\", \"i\": 40000, \"o\": {\"q\": 1}, \"z\": 0}",
                         "file 'f'");
  const Json& root = doc.root();
  struct Case {
    const char* what;
    void (*check)(const JsonDocument&, const Json&);
    const char* message;
  };
  const Case cases[] = {
      {"string for a number",
       [](const JsonDocument& d, const Json& r) { d.number(r["s"], "the size"); },
       "line 1, column 17: the size must be a number, not a string"},
      {"fraction for a whole number",
       [](const JsonDocument& d, const Json& r) { d.integer(r["n"], "the count", 0, 9); },
       "line 1, column 7: the count must be a whole number from 0 to 9"},
      {"out of range",
       [](const JsonDocument& d, const Json& r) { d.integer(r["i"], "the width", 1, 32767); },
       "line 1, column 27: the width 40000 is out of range (give 1 to 32767)"},
      {"zero below a minimum of one",
       [](const JsonDocument& d, const Json& r) { d.integer(r["z"], "the height", 1, 32767); },
       "line 1, column 54: the height 0 is out of range (give 1 to 32767)"},
      {"missing member", [](const JsonDocument& d, const Json& r) { d.member(r, "m"); },
       "line 1, column 1: the entry \"m\" is missing"},
      {"unknown member",
       [](const JsonDocument& d, const Json& r) {
         d.onlyMembers(r["o"], {"p", "r"});
       },
       "line 1, column 40: unknown entry \"q\" (accepted: p, r)"},
      {"object for a string", [](const JsonDocument& d, const Json& r) { d.string(r["o"], "a"); },
       "line 1, column 39: a must be a string, not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.check(doc, root);
      ADD_FAILURE() << "accepted";
    } catch (const frontend::UserError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("file 'f': ") + c.message);
    }
  }
  EXPECT_EQ(doc.integer(root["i"], "the width", 1, 65535), 40000);
}

TEST(JsonDocument, NumbersAreWrittenShortAndReadBackExactly) {
  EXPECT_EQ(frontend::jsonNumber(12.0).dump(), "12");
  EXPECT_EQ(frontend::jsonNumber(-0.0).dump(), "-0.0");
  EXPECT_EQ(frontend::jsonNumber(0.1).dump(), "0.1");
  EXPECT_EQ(frontend::jsonNumber(1e300).dump(), "1e+300");
  for (const double v : {0.1 + 0.2, 1e-300, 123456.789, -2.5e-8}) {
    const JsonDocument doc("[" + frontend::jsonNumber(v).dump() + "]", "t");
    EXPECT_EQ(doc.root()[0].get<double>(), v);
  }
}

}  // namespace
