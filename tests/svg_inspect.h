// Reading back what a picture holds: its elements by a piece of their
// start tag, their attributes and point lists, and xmllint's verdict.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "solve/pictures/svg_writer.h"
#include "support/test_support.h"

namespace cvrp::solve::test {

// How often `needle` stands in `text`.
inline int count_of(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++count;
  return count;
}

// The start tags, "<name ...>" or "<name .../>", that hold `needle`.
inline std::vector<std::string> tags_with(const std::string& text, const std::string& needle) {
  std::vector<std::string> tags;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    const size_t start = text.rfind('<', at), stop = text.find('>', at);
    tags.push_back(text.substr(start, stop - start + 1));
    at = stop;
  }
  return tags;
}

// The value of attribute `name` in a start tag ("" when it has none).
inline std::string attribute(const std::string& tag, const std::string& name) {
  const size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const size_t start = at + name.size() + 3;
  return tag.substr(start, tag.find('"', start) - start);
}

// The points of "x,y x,y" (polyline) or "Mx y Lx y" (path data).
inline std::vector<svg_point> points_of(std::string list) {
  for (char& c : list)
    if (c == ',' || c == 'M' || c == 'L') c = ' ';
  std::vector<svg_point> points;
  const char* at = list.c_str();
  char* end = nullptr;
  for (double x = std::strtod(at, &end); end != at; x = std::strtod(at, &end)) {
    at = end;
    const double y = std::strtod(at, &end);
    at = end;
    points.push_back({x, y});
  }
  return points;
}

// True when xmllint finds the file well-formed; its complaint goes to the
// test's output otherwise.
inline bool well_formed(const std::string& dir, const std::string& file) {
  const command_result r = run_in(dir, "xmllint --noout " + shell_quote(file));
  if (r.status != 0) std::fprintf(stderr, "xmllint: %s\n", read_file(dir + "/stderr.txt").c_str());
  return r.status == 0;
}

}  // namespace cvrp::solve::test
