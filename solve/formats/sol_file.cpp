#include "solve/formats/sol_file.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "data/fatal.h"
#include "model/route_vector.h"
#include "solve/formats/text_excerpt.h"

namespace cvrp::solve {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The next word of `s` (after blanks), taken off its front.
std::string_view next_word(std::string_view& s) {
  s = trimmed(s);
  size_t end = 0;
  while (end < s.size() && !is_blank(s[end])) ++end;
  const std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  return word;
}

// The customers after "Route #k:" of a route line; false when the line does
// not start so.
bool route_stops(std::string_view line, std::string_view* stops) {
  if (line.substr(0, 5) != "Route") return false;
  std::string_view rest = trimmed(line.substr(5));
  if (rest.empty() || rest.front() != '#') return false;
  rest.remove_prefix(1);
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0 || digits >= rest.size() || rest[digits] != ':') return false;
  *stops = rest.substr(digits + 1);
  return true;
}

}  // namespace

std::vector<int32_t> parse_initial_solution(std::string_view text, const std::string& name,
                                            int32_t n, int32_t routes) {
  // The line on which each customer stands; 0: not yet seen.
  std::vector<int32_t> seen_on(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> v{depot};
  int32_t routes_read = 0;
  int32_t line_number = 0;
  const auto fail = [&](const std::string& problem) {
    throw run_failure(name, line_number, problem);
  };
  if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);  // a UTF-8 byte order mark
  while (!text.empty()) {
    // A line ends at LF, CRLF or a lone CR.
    const size_t end = text.find_first_of("\r\n");
    const std::string_view line = trimmed(text.substr(0, end));
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && next < text.size() &&
        text[next] == '\n')
      ++next;
    text.remove_prefix(next);
    ++line_number;
    if (line.empty() || line.substr(0, 4) == "Cost") continue;
    std::string_view stops;
    if (!route_stops(line, &stops))
      fail("neither a route (\"Route #k: customers\") nor the cost: '" + excerpt(line) + "'");
    if (++routes_read > routes)
      fail("route " + std::to_string(routes_read) + " is more than the " + std::to_string(routes) +
           " trucks of the run (--vehicles gives more)");
    for (std::string_view word = next_word(stops); !word.empty(); word = next_word(stops)) {
      int64_t c = 0;
      const auto [at, status] = std::from_chars(word.data(), word.data() + word.size(), c);
      if (status != std::errc() || at != word.data() + word.size())
        fail("'" + excerpt(word) + "' is not a customer number");
      if (c < 1 || c > n)
        fail("customer " + excerpt(word) + " is not in the instance (customers 1 to " +
             std::to_string(n) + ")");
      int32_t& first = seen_on[static_cast<size_t>(c)];
      if (first != 0)
        fail("customer " + std::to_string(c) + " stands twice (first on line " +
             std::to_string(first) + ")");
      first = line_number;
      v.push_back(static_cast<int32_t>(c));
    }
    v.push_back(depot);
  }
  int32_t missing = 0, first_missing = 0;
  for (int32_t c = n; c >= 1; --c)
    if (seen_on[static_cast<size_t>(c)] == 0) ++missing, first_missing = c;
  if (missing > 0)
    throw run_failure(
        name, 0,
        "customer " + std::to_string(first_missing) + " is in no route" +
            (missing > 1 ? " (" + std::to_string(missing) + " customers in all)" : std::string()));
  // The trucks the file leaves unused: empty routes at the end.
  v.resize(static_cast<size_t>(n) + static_cast<size_t>(routes) + 1, depot);
  return v;
}

size_t longest_solution_file(int32_t n, int32_t routes) {
  // Room for a header and comments, and 32 bytes a customer and a route:
  // far more than "Route #k:" and a customer number with its blanks take.
  return (size_t{1} << 16) + 32 * (static_cast<size_t>(n) + static_cast<size_t>(routes));
}

std::vector<int32_t> read_initial_solution(const std::string& path, int32_t n, int32_t routes) {
  std::error_code folder_error;
  if (std::filesystem::is_directory(path, folder_error))
    throw run_failure(path, 0, "is a folder, not a .sol file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw run_failure(path, 0, std::string("cannot be opened: ") + std::strerror(errno));
  // Read no more than a solution of n customers can take, and one byte to
  // tell a longer file: a device or a wrong file is refused at once.
  const size_t most = longest_solution_file(n, routes);
  std::string text(most + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) throw run_failure(path, 0, std::string("cannot be read: ") + std::strerror(errno));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > most)
    throw run_failure(path, 0,
                      "longer than " + std::to_string(most) + " bytes, more than a solution of " +
                          std::to_string(n) + " customers in " + std::to_string(routes) +
                          " routes can take (or no .sol file)");
  return parse_initial_solution(text, path, n, routes);
}

std::string solution_text(const std::vector<int32_t>& best, double length, bool integral) {
  std::string text;
  int route = 0;
  std::string stops;
  for (size_t i = 1; i < best.size(); ++i) {
    if (best[i] != 0) {
      stops += " " + std::to_string(best[i]);
      continue;
    }
    if (!stops.empty()) text += "Route #" + std::to_string(++route) + ":" + stops + "\n";
    stops.clear();
  }
  char cost[64];
  std::snprintf(cost, sizeof cost, integral ? "Cost %.0f\n" : "Cost %.2f\n", length);
  return text + cost;
}

}  // namespace cvrp::solve
