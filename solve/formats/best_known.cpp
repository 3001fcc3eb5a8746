#include "solve/formats/best_known.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace cvrp::solve {

namespace {

// The .sol file is read as the instance is, bounded: lines over 1 MiB are
// no Cost line, and nothing past 16 MiB is read (a .sol of 10,000
// customers is some 60 KB).
constexpr size_t longest_line = size_t{1} << 20;
constexpr size_t most_read = size_t{16} << 20;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t skip_blanks(std::string_view text, size_t at) {
  while (at < text.size() && is_blank(text[at])) ++at;
  return at;
}

bool starts_with_word(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  return true;
}

// Digits, then optionally a point and more digits, from `at`: the length,
// 0 when no digit starts there.
size_t number_length(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  if (end == at) return 0;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  }
  return end - at;
}

// The value a gap can be taken to (smallest_best_known or more), if the
// text gives one.
std::optional<double> positive_number(std::string_view text) {
  try {
    const double value = std::stod(std::string(text));
    if (value >= smallest_best_known) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// "Cost N" alone on its line, any case, blanks around.
std::optional<double> cost_in_line(std::string_view line) {
  size_t at = skip_blanks(line, 0);
  if (!starts_with_word(line, at, "cost")) return std::nullopt;
  at += 4;
  if (at >= line.size() || !is_blank(line[at])) return std::nullopt;
  at = skip_blanks(line, at);
  const size_t length = number_length(line, at);
  if (length == 0 || skip_blanks(line, at + length) != line.size()) return std::nullopt;
  return positive_number(line.substr(at, length));
}

struct file_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The first Cost line of a regular file; lines end in LF, CRLF or CR.
std::optional<double> cost_line_of(const std::string& sol_path) {
  struct stat st {};
  if (::stat(sol_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const std::unique_ptr<std::FILE, file_closer> in(std::fopen(sol_path.c_str(), "rb"));
  if (!in) return std::nullopt;
  std::string line;
  bool too_long = false;
  char buffer[65536];
  size_t total = 0;
  for (size_t got; total < most_read && (got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;
       total += got) {
    for (size_t i = 0; i < got; ++i) {
      if (buffer[i] != '\n' && buffer[i] != '\r') {
        if (line.size() < longest_line)
          line += buffer[i];
        else
          too_long = true;
        continue;
      }
      if (!too_long)
        if (const std::optional<double> cost = cost_in_line(line)) return cost;
      line.clear();
      too_long = false;
    }
  }
  if (!too_long && total < most_read) return cost_in_line(line);  // a last line without its end
  return std::nullopt;
}

}  // namespace

std::optional<double> best_known_in_comment(const std::string& comment) {
  const std::string_view text(comment);
  // A number alone, perhaps quoted: the Christofides files.
  size_t at = skip_blanks(text, 0);
  if (at < text.size() && text[at] == '"') at = skip_blanks(text, at + 1);
  if (const size_t length = number_length(text, at); length > 0) {
    size_t end = skip_blanks(text, at + length);
    if (end < text.size() && text[end] == '"') end = skip_blanks(text, end + 1);
    if (end == text.size()) return positive_number(text.substr(at, length));
  }
  // "optimal value: N", "best known value = N", any case: the first one.
  for (size_t from = 0; from < text.size(); ++from) {
    size_t p = from;
    if (starts_with_word(text, p, "optimal"))
      p += 7;
    else if (starts_with_word(text, p, "best"))
      p += 4;
    else
      continue;
    if (starts_with_word(text, p, " known")) p += 6;
    if (!starts_with_word(text, p, " value")) continue;
    p = skip_blanks(text, p + 6);
    if (p < text.size() && (text[p] == ':' || text[p] == '=')) ++p;
    p = skip_blanks(text, p);
    if (const size_t length = number_length(text, p); length > 0)
      return positive_number(text.substr(p, length));
  }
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
