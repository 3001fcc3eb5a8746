/*
 * Builds SVG as one growing string. svg_begin opens the root, svg_open and svg_close keep a stack
 * of element names that gives both the indentation and the end tags, and svg_empty and svg_text
 * add elements that never enter the stack. svg_end closes what is left and hands over the text.
 * Attribute values and content go through xml_escaped on the way in, while element and attribute
 * names are written as given.
 */
#include "solve/pictures/svg_writer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace cvrp::solve {

namespace {

// The length of the well-formed UTF-8 sequence that starts text[i], or 0.
// Overlong forms, surrogates and code points above U+10FFFF are refused, as
// an XML parser refuses them.
size_t utf8_length(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // A lead below 0xC2 is a continuation byte or could only start an overlong form. The narrowed
  // second-byte ranges below refuse the remaining overlong forms, surrogates and values past the
  // last code point.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise pass the end of a text cut off within
  // a character.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

// Two spaces per open element, so the stack must be changed after a start tag is indented and
// before an end tag is.
void indent(svg_document& doc) { doc.text.append(2 * doc.open.size(), ' '); }

// Leaves the tag unfinished: the caller adds either > or />.
void write_start_tag(svg_document& doc, std::string_view name,
                     std::initializer_list<svg_attribute> attributes) {
  doc.text += '<';
  doc.text += name;
  for (const svg_attribute& a : attributes) {
    doc.text += ' ';
    doc.text += a.name;
    doc.text += "=\"";
    doc.text += xml_escaped(a.value);
    doc.text += '"';
  }
}

}  // namespace

std::string xml_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t length = utf8_length(text, i);
      if (length == 0) {
        out += '?';
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\t':
      case '\n':
      case '\r': out += static_cast<char>(c); break;
      default: out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

std::string svg_number(double value, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  char buffer[64];
  // to_chars writes no terminating zero, so the string below is built from the range.
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // A value beyond the buffer cannot be placed in a picture anyway.
  if (ec != std::errc()) return "0";
  std::string text(buffer, end);
  // With 2 decimals, -0.001 is printed as -0.00 and becomes 0.00; -0.05 holds another digit and
  // keeps its sign.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

svg_document svg_begin(double width, double height) {
  svg_document doc;
  doc.text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The sizes are rounded to whole pixels, and the same strings serve the viewBox, so one unit is
  // one pixel.
  const std::string w = svg_number(width, 0), h = svg_number(height, 0);
  svg_open(doc, "svg",
           {{"xmlns", "http://www.w3.org/2000/svg"},
            {"width", w},
            {"height", h},
            {"viewBox", "0 0 " + w + " " + h},
            {"font-family", "DejaVu Sans, Verdana, sans-serif"}});
  return doc;
}

void svg_open(svg_document& doc, std::string_view name,
              std::initializer_list<svg_attribute> attributes) {
  indent(doc);
  write_start_tag(doc, name, attributes);
  doc.text += ">\n";
  doc.open.emplace_back(name);
}

void svg_close(svg_document& doc) {
  // A close without an open element does nothing.
  if (doc.open.empty()) return;
  // The name is taken out first, because pop_back destroys the string.
  const std::string name = std::move(doc.open.back());
  doc.open.pop_back();
  indent(doc);
  doc.text += "</" + name + ">\n";
}

void svg_empty(svg_document& doc, std::string_view name,
               std::initializer_list<svg_attribute> attributes) {
  indent(doc);
  write_start_tag(doc, name, attributes);
  doc.text += "/>\n";
}

void svg_text(svg_document& doc, std::string_view name,
              std::initializer_list<svg_attribute> attributes, std::string_view content) {
  indent(doc);
  write_start_tag(doc, name, attributes);
  // The content stays on the line of its tags, as a line break here would become part of the text.
  doc.text += '>';
  doc.text += xml_escaped(content);
  doc.text += "</";
  doc.text += name;
  doc.text += ">\n";
}

std::string svg_end(svg_document& doc) {
  while (!doc.open.empty()) svg_close(doc);
  // The text is moved out, so the document is not to be written to afterwards.
  return std::move(doc.text);
}

// The path is left open; a caller that wants a closed shape appends Z, as the arrowheads do. Two
// points give M1.00 2.00 L3.00 4.00.
std::string svg_path_data(std::span<const svg_point> points, int decimals) {
  std::string d;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) d += ' ';
    d += i == 0 ? "M" : "L";
    d += svg_number(points[i].x, decimals) + " " + svg_number(points[i].y, decimals);
  }
  return d;
}

std::string svg_points(std::span<const svg_point> points, int decimals) {
  std::string list;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) list += ' ';
    list += svg_number(points[i].x, decimals) + "," + svg_number(points[i].y, decimals);
  }
  return list;
}

}  // namespace cvrp::solve
