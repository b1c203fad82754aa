/*
 * Checks the text that app::JsonWriter builds: string escapes, layout and numbers. A document is
 * made by calls in document order, with Key before each value in an object and none before an
 * array's elements, and read from text() once the outermost value is closed.
 */
#include "app/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(JsonWriter, QuoteEscapesWhatJsonDoesNotAllowRaw) {
  const struct {
    // A std::string can hold the zero byte of the "nul" case, whose length of 5 is given because a
    // plain literal would end at the zero.
    std::string text, quoted;
  } cases[] = {
      {"", "\"\""},
      {"Rock cargo produced.", "\"Rock cargo produced.\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"UCGO\\Cargos\\CargoRock", "\"UCGO\\\\Cargos\\\\CargoRock\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {"\b\f", "\"\\b\\f\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x7f", "\"\\u007f\""},
      {"caf\xE9 100%", "\"caf\\u00e9 100%\""},  // 8-bit text stays plain ASCII
      {"/ <tag> & 'q'", "\"/ <tag> & 'q'\""},
  };
  for (const auto& c : cases) EXPECT_EQ(app::JsonWriter::Quote(c.text), c.quoted);
}

TEST(JsonWriter, WritesNestedValuesWithCommasAndIndentation) {
  app::JsonWriter j;
  j.BeginObject();
  j.Key("name");
  j.String("Miner1");
  j.Key("mass");
  j.Number(2000);
  j.Key("step");
  j.Number(0.1);
  j.Key("landed");
  j.Bool(true);
  j.Key("focus");
  j.Null();
  j.Key("pos");
  // A vector stays on one line, while the elements of BeginArray each get their own.
  j.Vector({1.5, -2, 0});
  j.Key("meshes");
  j.BeginArray();
  j.BeginObject();
  j.Key("index");
  j.Integer(24);
  j.EndObject();
  j.Integer(-1);
  j.EndArray();
  // Empty containers close on the line where they open, as [] and {}.
  j.Key("empty");
  j.BeginArray();
  j.EndArray();
  j.Key("none");
  j.BeginObject();
  j.EndObject();
  j.EndObject();
  EXPECT_EQ(j.text(),
            "{\n"
            "  \"name\": \"Miner1\",\n"
            "  \"mass\": 2000,\n"
            "  \"step\": 0.1,\n"
            "  \"landed\": true,\n"
            "  \"focus\": null,\n"
            "  \"pos\": [1.5, -2, 0],\n"
            "  \"meshes\": [\n"
            "    {\n"
            "      \"index\": 24\n"
            "    },\n"
            "    -1\n"
            "  ],\n"
            "  \"empty\": [],\n"
            "  \"none\": {}\n"
            "}\n");
}

TEST(JsonWriter, NumbersReadBackExactlyAndNonFiniteBecomesNull) {
  // 1.0 / 3.0 needs 16 or more significant digits to read back as the same double; the last value
  // is the float nearest 30.95, widened.
  const double values[] = {0.1, 1.0 / 3.0, 2.59e20, -262700.125, 1e-300, 30.950000762939453};
  for (double v : values) {
    app::JsonWriter j;
    j.Number(v);
    // The comparison is exact on purpose: a tolerance would hide lost digits.
    EXPECT_EQ(std::strtod(j.text().c_str(), nullptr), v) << j.text();
  }
  app::JsonWriter j;
  j.BeginArray();
  // JSON has no notation for NaN or infinity, so null keeps the document valid and the element's
  // place in the array.
  j.Number(std::numeric_limits<double>::quiet_NaN());
  j.Number(std::numeric_limits<double>::infinity());
  j.Vector({std::nan(""), 1, -std::numeric_limits<double>::infinity()});
  j.EndArray();
  EXPECT_EQ(j.text(), "[\n  null,\n  null,\n  [null, 1, null]\n]\n");
}

}  // namespace
