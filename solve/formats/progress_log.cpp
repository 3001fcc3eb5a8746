/*
 * Turns the text of a progress log into points in the order of its lines. The file reader loads
 * the whole file into memory and hands it to the parser, which moves a cursor along each line
 * through the number helpers. A line that does not parse to its end throws, so the caller gets the
 * full list or none.
 */
#include "solve/formats/progress_log.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "data/fatal.h"

namespace cvrp::solve {

namespace {

// Counting '\r' as a blank lets a log with CRLF line ends parse like one with LF.
void skip_blanks(const char*& at, const char* end) {
  while (at < end && (*at == ' ' || *at == '\t' || *at == '\r')) ++at;
}

// from_chars reads '.' whatever the locale, as the logs are written.
bool parse_number(const char*& at, const char* end, double* value) {
  skip_blanks(at, end);
  const auto [next, ec] = std::from_chars(at, end, *value);
  // from_chars also accepts "inf" and "nan", which are no time or objective.
  if (ec != std::errc() || !std::isfinite(*value)) return false;
  at = next;
  return true;
}

// Stops at the first character that is no digit: "12.5" yields 12 and leaves ".5", which the
// caller's end-of-line test then refuses.
bool parse_integer(const char*& at, const char* end, int64_t* value) {
  skip_blanks(at, end);
  const auto [next, ec] = std::from_chars(at, end, *value);
  if (ec != std::errc()) return false;
  at = next;
  return true;
}

}  // namespace

std::vector<progress_point> parse_progress_log(std::string_view text, const std::string& name) {
  std::vector<progress_point> points;
  int line_number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    const std::string_view line = text.substr(start, stop - start);
    // For a last line without '\n' this lands one past the text's size, which ends the loop.
    start = stop + 1;
    ++line_number;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    const char* at = line.data();
    const char* end = line.data() + line.size();
    progress_point p{};
    const bool read = parse_number(at, end, &p.seconds) && parse_number(at, end, &p.objective) &&
                      parse_integer(at, end, &p.counter);
    if (read) skip_blanks(at, end);
    if (!read || at != end)
      throw run_failure(
          name, line_number,
          "expected seconds, objective and counter, found \"" + std::string(line) + "\"");
    points.push_back(p);
  }
  return points;
}

std::vector<progress_point> read_progress_log(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw run_failure("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw run_failure("cannot read " + path);
  return parse_progress_log(text.str(), path);
}

}  // namespace cvrp::solve
