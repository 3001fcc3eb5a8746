// A small writer of SVG text: escaped content and attribute values, numbers
// with a fixed number of decimals whatever the locale, and elements nested
// in the order they are opened.  The pictures of a run are built with it.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cvrp::solve {

// A point (x, y): in picture pixels (y down) or in the units of a plot.
struct svg_point {
  double x;
  double y;
};

// One attribute; the value is escaped when it is written.
struct svg_attribute {
  std::string_view name;
  std::string value;
};

// A document being written: the text so far and the names of the elements
// still open, the innermost last.
struct svg_document {
  std::string text;
  std::vector<std::string> open;
};

// `text` with & < > " ' as entities, control characters other than tab and
// line end as '?', and bytes that are not UTF-8 as '?', so that it may stand
// as content or as an attribute value of a well-formed document.
std::string xml_escaped(std::string_view text);

// `value` with `decimals` digits after '.', never a locale's comma; a value
// that rounds to zero has no minus sign; NaN and infinities stand as 0.
std::string svg_number(double value, int decimals = 2);

// A new document: the XML declaration and an open <svg> root of width x
// height pixels with a viewBox of the same size.
svg_document svg_begin(double width, double height);

// Writes <name attributes...> on a line of its own and leaves it open.
void svg_open(svg_document& doc, std::string_view name,
              std::initializer_list<svg_attribute> attributes = {});

// Writes the end tag of the innermost open element.
void svg_close(svg_document& doc);

// Writes the element <name attributes.../>.
void svg_empty(svg_document& doc, std::string_view name,
               std::initializer_list<svg_attribute> attributes);

// Writes <name attributes...>content</name>, the content escaped.
void svg_text(svg_document& doc, std::string_view name,
              std::initializer_list<svg_attribute> attributes, std::string_view content);

// Closes every element still open, the root included, and returns the text.
std::string svg_end(svg_document& doc);

// The path data "M x y L x y ..." through the points (empty for none).
std::string svg_path_data(std::span<const svg_point> points, int decimals = 2);

// The points attribute of a polyline: "x,y x,y ...".
std::string svg_points(std::span<const svg_point> points, int decimals = 2);

}  // namespace cvrp::solve
