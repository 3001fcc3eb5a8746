// The SVG text writer: escaping, numbers, nesting, and the file it leaves.
#include "solve/pictures/svg_writer.h"
#include "solve/formats/text_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_support.h"
#include "svg_inspect.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

// Checks the SVG text functions in isolation first, comparing escaped text, formatted numbers and
// point lists with exact expected strings. It then builds a small nested document through the
// writer's calls, looks for expected pieces in the finished text and has xmllint parse the saved
// file. The last test turns to the file writer itself, covering a second write to the same path
// and a write that must fail.
TEST(SvgWriter, EscapesWhatWouldBreakTheDocument) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // clang-format off
  const Case cases[] = {
      {"A&B <x>",          "A&amp;B &lt;x&gt;"},
      {"say \"it's\"",     "say &quot;it&apos;s&quot;"},
      {"tab\tbell\a",      "tab\tbell?"},
      {"caf\xc3\xa9",      "caf\xc3\xa9"},       // UTF-8 kept
      {"caf\xe9",          "caf?"},              // a Latin-1 byte is not UTF-8
      {"\xc0\xaf",         "??"},                // overlong form of '/'
      {"\xed\xa0\x80",     "???"},               // a surrogate
      {"\xe2\x82",         "??"},                // cut short
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each byte that cannot stand gets its own question mark, so the three-byte surrogate gives
    // three and the two bytes cut short give two.
    EXPECT_EQ(xml_escaped(c.text), c.escaped);
  }
}

TEST(SvgWriter, FormatsNumbersWithFixedDecimals) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {3.14159,   2, "3.14"},
      {-12.345,   1, "-12.3"},
      {2.5,       0, "2"},          // halves round to even, as printf does
      {1e6,       1, "1000000.0"},
      {-0.001,    2, "0.00"},       // no "-0.00"
      {-0.0,      0, "0"},
      {NAN,       2, "0.00"},   // as if 0
      {INFINITY,  2, "0.00"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(svg_number(c.value, c.decimals), c.text);
  }
}

TEST(SvgWriter, PointListsOfPathsAndPolylines) {
  const std::vector<svg_point> points = {{1, 2}, {3.456, -0.5}};
  // With no count of decimals given, two are written, so 3.456 becomes 3.46; the call below asks
  // for one and gets 3.5.
  EXPECT_EQ(svg_path_data(points), "M1.00 2.00 L3.46 -0.50");
  EXPECT_EQ(svg_points(points, 1), "1.0,2.0 3.5,-0.5");
  EXPECT_EQ(svg_path_data({}), "");
}

TEST(SvgWriter, NestsElementsAndClosesThemAll) {
  svg_document doc = svg_begin(200, 100);
  svg_open(doc, "g", {{"class", "a&b"}});
  svg_text(doc, "text", {{"x", "1"}}, "x < y & z");
  svg_empty(doc, "circle", {{"r", "2"}});
  // The g element is still open here, so svg_end has to write its end tag before that of svg and
  // leave doc.open empty.
  const std::string text = svg_end(doc);
  EXPECT_TRUE(doc.open.empty());
  EXPECT_NE(text.find("width=\"200\" height=\"100\" viewBox=\"0 0 200 100\""), std::string::npos);
  EXPECT_NE(text.find("<g class=\"a&amp;b\">"), std::string::npos);
  EXPECT_NE(text.find("<text x=\"1\">x &lt; y &amp; z</text>"), std::string::npos);
  EXPECT_NE(text.find("<circle r=\"2\"/>"), std::string::npos);
  EXPECT_LT(text.find("</g>"), text.find("</svg>"));

  const std::string dir = scratch_dir("svg-writer-nesting");
  write_text_file(dir + "/doc.svg", text);
  EXPECT_TRUE(well_formed(dir, "doc.svg"));
}

TEST(SvgWriter, ReplacesAFileWholeAndReportsAFolderThatIsMissing) {
  const std::string dir = scratch_dir("svg-writer-files");
  write_text_file(dir + "/a.svg", "first");
  write_text_file(dir + "/a.svg", "second");
  EXPECT_EQ(read_file(dir + "/a.svg"), "second");
  // The name with .partial must be gone once a write has succeeded, leaving only the finished
  // file.
  EXPECT_FALSE(file_exists(dir + "/a.svg.partial"));

  // The test never creates this folder, so the write must fail, and its message must name the full
  // target path.
  const std::string error = failure_of([&] { write_text_file(dir + "/missing/b.svg", "x"); });
  EXPECT_NE(error.find("cannot write " + dir + "/missing/b.svg"), std::string::npos) << error;
}
