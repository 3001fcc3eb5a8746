// VRPLIB files: the reader on any bytes, with both distance roundings.  It
// must end and either name a line of the file in its error, or give an
// instance whose arrays have the sizes it states, with finite distances and
// every file node once.
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/fatal.h"
#include "fuzz/fuzz_support.h"
#include "solve/formats/vrplib_reader.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::fuzz;

namespace {

void check_instance(const vrplib_instance& inst, const std::string& text) {
  require(inst.n >= 1 && inst.n < largest_dimension, "n within 1..largest_dimension - 1", text);
  const auto nodes = static_cast<size_t>(inst.n) + 1;
  if (inst.formula == distance_formula::matrix) {
    require(inst.dist.size() == nodes * nodes, "(n + 1)^2 distances", text);
  } else {
    require(inst.dist.empty() && inst.points.size() == nodes, "points and no matrix", text);
    for (size_t a = 0; a < nodes && a < 64; ++a)
      for (size_t b = 0; b < nodes && b < 64; ++b) {
        const float d = node_distance(inst.formula, inst.points.data(), static_cast<int32_t>(a),
                                      static_cast<int32_t>(b));
        require(std::isfinite(d) && d >= 0.0f, "finite computed distances", text);
      }
  }
  require(inst.demand.size() == nodes, "n + 1 demands", text);
  require(inst.capacity >= 1, "a positive capacity", text);
  require(inst.x.size() == inst.y.size() && (inst.x.empty() || inst.x.size() == nodes),
          "positions for every node or none", text);
  for (const float d : inst.dist) require(std::isfinite(d) && d >= 0.0f, "finite distances", text);
  for (const int32_t d : inst.demand) require(d >= 0, "no negative demand", text);
  std::vector<int32_t> file_node = inst.file_node;
  std::sort(file_node.begin(), file_node.end());
  for (size_t a = 0; a < file_node.size(); ++a)
    require(file_node[a] == static_cast<int32_t>(a) + 1, "every file node once", text);
  require(file_node.size() == nodes, "a file node for every node", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Lines end at LF, CRLF or a lone CR, as the reader reads them.
  long long lines = 1;
  for (size_t i = 0; i < text.size(); ++i)
    lines += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  for (const distance_rounding rounding : {distance_rounding::nearest, distance_rounding::none}) {
    std::istringstream in(text);
    vrplib_instance inst;
    std::vector<vrplib_message> warnings;
    std::optional<vrplib_message> error;
    try {
      read_vrplib(in, rounding, inst, warnings);
    } catch (const run_failure& e) {
      error = vrplib_message{static_cast<int32_t>(e.line()), e.problem()};
    }
    if (error) {
      // Line 0 only for a file without a line, where nothing else can be named.
      const bool no_line = text.empty();
      require((error->line >= 1 || no_line) && error->line <= lines,
              "the error names a line of the file",
              std::to_string(error->line) + ": " + error->text);
      require(!error->text.empty(), "the error says what is wrong");
    } else {
      check_instance(inst, text.substr(0, 200));
    }
    for (const vrplib_message& w : warnings)
      require(w.line >= 1 && w.line <= lines, "a warning names a line of the file", w.text);
  }
  return 0;
}
