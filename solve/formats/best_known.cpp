#include "solve/formats/best_known.h"

#include <filesystem>
#include <fstream>
#include <regex>

namespace cvrp::solve {

namespace {

std::optional<double> positive_number(const std::string& text) {
  try {
    const double value = std::stod(text);
    if (value > 0) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::optional<double> cost_line_of(const std::string& sol_path) {
  std::ifstream in(sol_path);
  const std::regex cost(R"(^\s*Cost\s+([0-9]+(?:\.[0-9]*)?)\s*$)", std::regex::icase);
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::regex_match(line, match, cost)) return positive_number(match[1]);
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> best_known_in_comment(const std::string& comment) {
  const std::regex alone(R"(^\s*"?\s*([0-9]+(?:\.[0-9]*)?)\s*"?\s*$)");
  const std::regex named(R"((?:optimal|best)(?: known)? value\s*[:=]?\s*([0-9]+(?:\.[0-9]*)?))",
                         std::regex::icase);
  std::smatch match;
  if (std::regex_match(comment, match, alone)) return positive_number(match[1]);
  if (std::regex_search(comment, match, named)) return positive_number(match[1]);
  return std::nullopt;
}

std::optional<best_known_value> best_known_of(const std::string& instance_path,
                                              const std::string& comment) {
  const std::filesystem::path sol = std::filesystem::path(instance_path).replace_extension(".sol");
  if (const std::optional<double> cost = cost_line_of(sol.string()))
    return best_known_value{*cost, sol.filename().string()};
  if (const std::optional<double> value = best_known_in_comment(comment))
    return best_known_value{*value, "COMMENT"};
  return std::nullopt;
}

}  // namespace cvrp::solve
