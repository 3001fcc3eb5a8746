#include "solve/formats/vrplib_tokens.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "data/fatal.h"
#include "solve/formats/text_excerpt.h"

namespace cvrp::solve {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string trim(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && is_blank(text[first])) ++first;
  while (last > first && is_blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Reads the next line into t.line, its end (LF, CRLF or CR) dropped; false
// at the end of the file, with t.line empty.  Bounded by longest_line and
// by t.byte_limit.
bool read_raw_line(vrplib_tokens& t) {
  using traits = std::streambuf::traits_type;
  std::streambuf* in = t.in.rdbuf();
  t.line.clear();
  int c = in == nullptr ? traits::eof() : in->sbumpc();
  if (c == traits::eof()) return false;
  ++t.line_no;
  for (; c != traits::eof(); c = in->sbumpc()) {
    ++t.bytes;
    if (c == '\n') break;
    if (c == '\r') {
      if (in->sgetc() == '\n') in->sbumpc(), ++t.bytes;
      break;
    }
    if (t.line.size() == longest_line)
      fail(t, "the line is longer than " + std::to_string(longest_line) + " bytes: '" +
                  excerpt(t.line) + "'");
    t.line.push_back(static_cast<char>(c));
  }
  if (t.bytes > t.byte_limit)
    fail(t, "the file is longer than " + std::to_string(t.byte_limit) +
                " bytes, more than its DIMENSION can need (or no VRPLIB file)");
  if (t.line_no == 1 && t.line.compare(0, 3, "\xef\xbb\xbf") == 0) t.line.erase(0, 3);
  return true;
}

bool read_line(vrplib_tokens& t) {
  t.pos = 0;
  if (t.held) {
    t.held = false;
    return true;
  }
  if (!read_raw_line(t)) return false;
  // A comment line reads as a blank one.
  size_t first = 0;
  while (first < t.line.size() && is_blank(t.line[first])) ++first;
  if (first < t.line.size() && t.line[first] == '#') t.line.clear();
  return true;
}

void skip_blanks(vrplib_tokens& t) {
  while (t.pos < t.line.size() && is_blank(t.line[t.pos])) ++t.pos;
}

// The next blank-separated word of the stream, reading further lines when
// the current one is used up; "" at the end of the file.
std::string next_word(vrplib_tokens& t) {
  skip_blanks(t);
  while (t.pos >= t.line.size()) {
    if (!read_line(t)) return "";
    skip_blanks(t);
  }
  const size_t start = t.pos;
  while (t.pos < t.line.size() && !is_blank(t.line[t.pos])) ++t.pos;
  return t.line.substr(start, t.pos - start);
}

std::string word_or_end(vrplib_tokens& t, const std::string& what) {
  std::string word = next_word(t);
  if (word.empty()) fail(t, "the file ends where a " + what + " should be");
  return word;
}

bool is_key_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A whole number in `text`, or a failure naming `what`.
int64_t parse_integer(const vrplib_tokens& t, const std::string& text, const std::string& what) {
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // Compared with the text's end, not with '\0': the text may hold a NUL.
  if (text.empty() || end != text.c_str() + text.size())
    fail(t, "expected a whole number for the " + what + ", found '" + excerpt(text) + "'");
  if (errno == ERANGE) fail(t, "the " + what + " " + excerpt(text) + " is out of range");
  return value;
}

}  // namespace

bool is_section(const std::string& key) {
  return key.size() > 8 && key.compare(key.size() - 8, 8, "_SECTION") == 0;
}

std::string to_upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool next_entry(vrplib_tokens& t, std::string& key, std::string& value) {
  do {
    if (!read_line(t)) return false;
    skip_blanks(t);
  } while (t.pos >= t.line.size());
  const size_t start = t.pos;
  while (t.pos < t.line.size() && is_key_char(t.line[t.pos])) ++t.pos;
  key = to_upper(t.line.substr(start, t.pos - start));
  if (key.empty() || std::isdigit(static_cast<unsigned char>(key[0])))
    fail(t, "expected a keyword, found '" + excerpt(trim(t.line)) + "'");
  skip_blanks(t);
  if (t.pos < t.line.size() && t.line[t.pos] == ':') ++t.pos;
  // A section's numbers may start on its own line: leave them unread.
  value = is_section(key) ? "" : trim(t.line.substr(t.pos));
  if (!is_section(key)) t.pos = t.line.size();
  return true;
}

int64_t next_integer(vrplib_tokens& t, const std::string& what) {
  return parse_integer(t, word_or_end(t, what), what);
}

double next_real(vrplib_tokens& t, const std::string& what) {
  const std::string word = word_or_end(t, what);
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size())
    fail(t, "expected a number for the " + what + ", found '" + excerpt(word) + "'");
  if (!std::isfinite(value))
    fail(t, "the " + what + " " + excerpt(word) + " is not a finite number");
  return value;
}

float next_weight(vrplib_tokens& t, const std::string& what) {
  const std::string word = word_or_end(t, what);
  char* end = nullptr;
  // strtof rounds the decimal text to single precision in one step; going
  // through double could round twice.
  const float value = std::strtof(word.c_str(), &end);
  if (end != word.c_str() + word.size())
    fail(t, "expected a number for the " + what + ", found '" + excerpt(word) + "'");
  if (!std::isfinite(value))
    fail(t, "the " + what + " " + excerpt(word) + " does not fit in single precision");
  if (value < 0.0f) fail(t, "the " + what + " " + excerpt(word) + " is negative");
  return value;
}

int64_t value_integer(vrplib_tokens& t, const std::string& key, const std::string& value) {
  return parse_integer(t, value, key + " value");
}

double value_real(vrplib_tokens& t, const std::string& key, const std::string& value) {
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  if (value.empty() || end != value.c_str() + value.size())
    fail(t, "expected a number for the " + key + " value, found '" + excerpt(value) + "'");
  if (!std::isfinite(number)) fail(t, key + " " + excerpt(value) + " is not a finite number");
  return number;
}

void limit_to_dimension(vrplib_tokens& t, int64_t dimension) {
  const int64_t numbers = dimension * dimension + 20 * dimension;
  t.byte_limit = header_bytes + bytes_per_number * numbers;
}

bool section_ends(vrplib_tokens& t) {
  skip_blanks(t);
  while (t.pos >= t.line.size()) {
    if (!read_line(t)) return true;
    skip_blanks(t);
  }
  if (!std::isalpha(static_cast<unsigned char>(t.line[t.pos]))) return false;
  size_t first = 0;
  while (is_blank(t.line[first])) ++first;
  if (first != t.pos) return false;  // a word after numbers: the caller's to refuse
  t.held = true;
  return true;
}

void end_section(vrplib_tokens& t, const std::string& section) {
  if (t.held) return;  // ended by the keyword of the next line
  skip_blanks(t);
  if (t.pos < t.line.size())
    fail(t, "'" + excerpt(trim(t.line.substr(t.pos))) + "' after the last number of " + section);
}

void skip_data_lines(vrplib_tokens& t) {
  t.pos = t.line.size();
  while (read_line(t)) {
    skip_blanks(t);
    if (t.pos >= t.line.size()) continue;
    const char c = t.line[t.pos];
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.') {
      t.held = true;  // a keyword: leave it for next_entry
      return;
    }
  }
}

void fail(const vrplib_tokens& t, const std::string& text) { fail_at(t.line_no, text); }

void fail_at(int32_t line, const std::string& text) { throw run_failure("", line, text); }

void fail_at_end(const vrplib_tokens& t, const std::string& text) { fail_at(t.line_no, text); }

void warn(vrplib_tokens& t, const std::string& text) { t.warnings.push_back({t.line_no, text}); }

}  // namespace cvrp::solve
