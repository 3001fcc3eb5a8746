// The VRPLIB reader on small hand-written files of every weight format (rows
// wrapped oddly, keys spaced freely), on computed distances and their
// rounding, on a depot that is not node 1, on the shipped instance, and on
// broken files, each of which must fail at the right line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "data/instance_files.h"
#include "solve/formats/vrplib_reader.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

std::string vrplib_data(const std::string& name) { return test_data_dir() + "/vrplib/" + name; }

// The reader's failure as a line and a text; none when it reads.
std::optional<vrplib_message> read_vrplib_message(std::istream& in, distance_rounding rounding,
                                                  vrplib_instance& inst,
                                                  std::vector<vrplib_message>& warnings) {
  try {
    read_vrplib(in, rounding, inst, warnings);
  } catch (const run_failure& e) {
    return vrplib_message{static_cast<int32_t>(e.line()), e.problem()};
  }
  return std::nullopt;
}

std::optional<vrplib_message> read_vrplib_file_message(const std::string& path,
                                                       distance_rounding rounding,
                                                       vrplib_instance& inst,
                                                       std::vector<vrplib_message>& warnings) {
  try {
    read_vrplib_file(path, rounding, inst, warnings);
  } catch (const run_failure& e) {
    EXPECT_EQ(e.file(), path);
    return vrplib_message{static_cast<int32_t>(e.line()), e.problem()};
  }
  return std::nullopt;
}

vrplib_instance read_ok(const std::string& path,
                        distance_rounding rounding = distance_rounding::nearest) {
  vrplib_instance inst;
  std::vector<vrplib_message> warnings;
  const auto error = read_vrplib_file_message(path, rounding, inst, warnings);
  EXPECT_FALSE(error) << path << ":" << error->line << ": " << error->text;
  return inst;
}

// The distance from a to b: the matrix of EXPLICIT weights, else computed.
float at(const vrplib_instance& inst, int a, int b) {
  if (inst.formula != distance_formula::matrix)
    return node_distance(inst.formula, inst.points.data(), a, b);
  return inst.dist[a * (inst.n + 1) + b];
}

// Every file holds the same 4-node matrix: the weight between nodes i < j
// (1-based) is 10 i + j, and the diagonal is 0.
TEST(vrplib_reader, reads_every_triangular_format_to_the_same_matrix) {
  for (const char* file :
       {"lower_row.vrp", "upper_row.vrp", "lower_diag_row.vrp", "upper_diag_row.vrp",
        "lower_col.vrp", "upper_col.vrp", "lower_diag_col.vrp", "upper_diag_col.vrp"}) {
    SCOPED_TRACE(file);
    const vrplib_instance inst = read_ok(vrplib_data(file));
    ASSERT_EQ(inst.n, 3);
    EXPECT_EQ(inst.capacity, 10);
    EXPECT_EQ(inst.demand, (std::vector<int32_t>{0, 3, 4, 5}));
    EXPECT_TRUE(inst.integral_distances);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        const int lo = std::min(i, j) + 1, hi = std::max(i, j) + 1;
        EXPECT_EQ(at(inst, i, j), i == j ? 0.0f : static_cast<float>(10 * lo + hi))
            << i << "," << j;
      }
  }
}

TEST(vrplib_reader, reads_a_full_matrix_without_assuming_symmetry) {
  const vrplib_instance inst = read_ok(vrplib_data("full_matrix.vrp"));
  ASSERT_EQ(inst.n, 3);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(at(inst, i, j), i == j ? 0.0f : static_cast<float>(10 * (i + 1) + j + 1))
          << i << "," << j;
}

TEST(vrplib_reader, keeps_display_data_as_the_positions) {
  const vrplib_instance inst = read_ok(vrplib_data("upper_diag_row.vrp"));
  EXPECT_EQ(inst.x, (std::vector<double>{0, 1, 1, 0}));
  EXPECT_EQ(inst.y, (std::vector<double>{0, 0, 1, 1}));
  EXPECT_TRUE(read_ok(vrplib_data("lower_row.vrp")).x.empty());
}

// Points (0,0) depot, (3,4), (1,1), (2.5,0): distances 5, sqrt 2, 2.5 from
// the depot and sqrt 13 from (3,4) to (1,1).
std::string coordinate_file(const std::string& type) {
  return "NAME : points\nTYPE : CVRP\nDIMENSION : 4\nCAPACITY : 9\nEDGE_WEIGHT_TYPE : " + type +
         "\nNODE_COORD_SECTION\n1 0 0\n2 3 4\n3 1 1\n4 2.5 0\n"
         "DEMAND_SECTION\n1 0\n2 1\n3 1\n4 1\nDEPOT_SECTION\n1\n-1\nEOF\n";
}

TEST(vrplib_reader, rounds_computed_distances_as_the_type_and_the_option_say) {
  struct rounding_case {
    const char* type;
    distance_rounding rounding;
    float sqrt2, two_and_half, sqrt13;
    bool integral;
  };
  // sqrt 2 = 1.41421356..., in single precision 1.41421353816986083984375;
  // sqrt 13 = 3.60555127..., in single precision 3.605551242828369140625.
  // clang-format off
  const rounding_case cases[] = {
    {"EUC_2D",   distance_rounding::nearest, 1.0f, 3.0f, 4.0f, true},  // nint(2.5) = 3
    {"CEIL_2D",  distance_rounding::nearest, 2.0f, 3.0f, 4.0f, true},
    {"FLOOR_2D", distance_rounding::nearest, 1.0f, 2.0f, 3.0f, true},
    {"EUC_2D",   distance_rounding::none, 1.41421353816986083984375f, 2.5f, 3.605551242828369140625f, false},
    {"CEIL_2D",  distance_rounding::none, 1.41421353816986083984375f, 2.5f, 3.605551242828369140625f, false},
  };
  // clang-format on
  for (const rounding_case& c : cases) {
    SCOPED_TRACE(std::string(c.type) +
                 (c.rounding == distance_rounding::none ? " none" : " nearest"));
    std::istringstream in(coordinate_file(c.type));
    vrplib_instance inst;
    std::vector<vrplib_message> warnings;
    ASSERT_FALSE(read_vrplib_message(in, c.rounding, inst, warnings));
    EXPECT_EQ(at(inst, 0, 1), 5.0f);
    EXPECT_EQ(at(inst, 1, 0), 5.0f);
    EXPECT_EQ(at(inst, 0, 2), c.sqrt2);
    EXPECT_EQ(at(inst, 0, 3), c.two_and_half);
    EXPECT_EQ(at(inst, 2, 1), c.sqrt13);
    EXPECT_EQ(at(inst, 3, 3), 0.0f);
    EXPECT_EQ(inst.integral_distances, c.integral);
    EXPECT_TRUE(warnings.empty());
  }
}

TEST(vrplib_reader, puts_the_depot_first_and_keeps_the_order_of_the_others) {
  vrplib_instance inst;
  std::vector<vrplib_message> warnings;
  ASSERT_FALSE(read_vrplib_file_message(vrplib_data("depot_third.vrp"), distance_rounding::nearest,
                                        inst, warnings));
  EXPECT_EQ(inst.file_node, (std::vector<int32_t>{3, 1, 2, 4}));
  EXPECT_EQ(inst.demand, (std::vector<int32_t>{0, 1, 2, 4}));
  EXPECT_EQ(inst.x, (std::vector<double>{10, 0, 3, 0}));
  EXPECT_EQ(inst.vehicles, 2);
  EXPECT_EQ(at(inst, 1, 2), 5.0f);   // file nodes 1 and 2: (0,0) to (3,4)
  EXPECT_EQ(at(inst, 0, 1), 14.0f);  // the depot (10,10) to (0,0): nint(14.14)
  EXPECT_EQ(at(inst, 3, 0), 13.0f);  // (0,1) to the depot: nint(13.45)
  // The unknown key and the unknown section (with its data) are warned about.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].line, 6);
  EXPECT_NE(warnings[0].text.find("PRIORITY"), std::string::npos);
  EXPECT_EQ(warnings[1].line, 14);
  EXPECT_NE(warnings[1].text.find("TIME_WINDOW_SECTION"), std::string::npos);
}

TEST(vrplib_reader, reads_the_shipped_instance_as_its_dat_pair_holds_it) {
  const vrplib_instance rounded = read_ok(vrplib_data("sample-n50.vrp"));
  EXPECT_EQ(rounded.name, "sample-n50");
  EXPECT_EQ(rounded.n, 50);
  EXPECT_EQ(rounded.capacity, 160);
  int total = 0;
  for (int d : rounded.demand) total += d;
  EXPECT_EQ(total, 738);
  EXPECT_EQ(at(rounded, 0, 1), 10.0f);  // (35,35) to (32,45): sqrt 109 = 10.44

  // The example's pair was made from the same file by tools/vrp_to_dat.py,
  // with six decimals: too few to pin every single-precision value (about
  // one in eight differs in its last bit), hence the tolerance of 1e-6
  // relative.
  const vrplib_instance exact = read_ok(vrplib_data("sample-n50.vrp"), distance_rounding::none);
  EXPECT_EQ(at(exact, 0, 1), 10.44030666351318359375f);
  std::vector<float> pair(51 * 51, 0.0f);
  std::vector<float*> rows(51);
  for (int a = 0; a <= 50; ++a) rows[a] = pair.data() + a * 51;
  const std::string example = test_data_dir() + "/../../examples/sample-n50";
  const std::string dist_file = example + "/distancia.dat";
  const run_context process;
  read_distances(dist_file.c_str(), rows.data(), 50, &process);
  for (int a = 0; a <= 50; ++a)
    for (int b = 0; b <= 50; ++b)
      ASSERT_NEAR(at(exact, a, b), pair[a * 51 + b], 1e-6 * pair[a * 51 + b]) << a << "," << b;
  std::vector<int32_t> demand(51, 0);
  const std::string demand_file = example + "/demanda.dat";
  read_demands(demand_file.c_str(), demand.data(), 50, &process);
  EXPECT_EQ(exact.demand, demand);
}

const char* const good_head =
    "NAME : t\nTYPE : CVRP\nDIMENSION : 3\nCAPACITY : 5\nEDGE_WEIGHT_TYPE : EUC_2D\n";
const char* const good_points = "NODE_COORD_SECTION\n1 0 0\n2 1 0\n3 0 1\n";
const char* const good_tail = "DEMAND_SECTION\n1 0\n2 1\n3 1\nDEPOT_SECTION\n1\n-1\n";

TEST(vrplib_reader, names_the_line_and_the_problem_of_a_broken_file) {
  struct broken_case {
    std::string text;
    int line;
    const char* says;
  };
  const std::string head = good_head, points = good_points, tail = good_tail;
  const std::string explicit_head = "DIMENSION : 3\nCAPACITY : 5\nEDGE_WEIGHT_TYPE : EXPLICIT\n";
  // clang-format off
  const broken_case cases[] = {
    {"TYPE : VRPTW\n" + points, 1, "unsupported TYPE 'VRPTW'"},
    {"DIMENSION : 3\nEDGE_WEIGHT_TYPE : MAN_2D\n", 2, "unsupported EDGE_WEIGHT_TYPE 'MAN_2D'"},
    {explicit_head + "EDGE_WEIGHT_FORMAT : FUNCTION\n", 4, "unsupported EDGE_WEIGHT_FORMAT 'FUNCTION'"},
    {"DIMENSION : 10000002\n", 1, "above the largest accepted, 10000001"},
    {"DIMENSION : 2000000\nEDGE_WEIGHT_TYPE : EXPLICIT\nEDGE_WEIGHT_FORMAT : FULL_MATRIX\n"
     "EDGE_WEIGHT_SECTION\n0 1\n", 4,
     "the matrix of DIMENSION 2000000 needs 16000016000000 bytes, more than this machine's"},
    {"DIMENSION : 1\n", 1, "needs the depot and a customer"},
    {"DIMENSION : three\n", 1, "expected a whole number for the DIMENSION value"},
    {"CAPACITY : 0\n", 1, "CAPACITY 0 is outside"},
    {head + "DIMENSION : 3\n", 6, "DIMENSION is given twice"},
    {"NODE_COORD_SECTION\n1 0 0\n", 1, "NODE_COORD_SECTION comes before DIMENSION"},
    {head + "NODE_COORD_SECTION\n1 0 0\n4 1 0\n", 8, "node 4 is outside 1..3"},
    {head + "NODE_COORD_SECTION\n1 0 0\n1 1 0\n", 8, "node 1 is given twice"},
    {head + "NODE_COORD_SECTION\n1 0 0\n2 x 0\n", 8, "expected a number for the NODE_COORD_SECTION coordinate, found 'x'"},
    {head + "NODE_COORD_SECTION\n1 0 0\n2 1 0\n3 0\n", 9, "ends where a NODE_COORD_SECTION coordinate should be"},
    {head + "NODE_COORD_SECTION\n1 0 0\n2 1 0\n3 0 1 7\n", 9, "'7' after the last number of NODE_COORD_SECTION"},
    {head + points + "4 1 1\n", 10, "expected a keyword, found '4 1 1'"},
    {head + "NODE_COORD_SECTION\n1 0 0\n2 1e39 0\n3 0 1\n" + tail, 6, "between nodes 1 and 2 does not fit in single precision"},
    {head + points + "DEMAND_SECTION\n1 0\n2 -1\n3 1\n", 12, "demand -1 is outside"},
    {head + points + "DEMAND_SECTION\n1 0\n2 1\n3 1\nDEPOT_SECTION\n1 2\n-1\n", 15, "more than one depot"},
    {head + points + "DEMAND_SECTION\n1 0\n2 1\n3 1\nDEPOT_SECTION\n-1\n", 15, "names no depot"},
    {head + points + "DEMAND_SECTION\n1 0\n2 1\n3 1\n", 13, "no DEPOT_SECTION"},
    {"NAME : t\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\n" + points + tail, 14, "no CAPACITY"},
    {head + tail, 12, "no NODE_COORD_SECTION"},
    {explicit_head + "EDGE_WEIGHT_SECTION\n1 2 3\n", 4, "EDGE_WEIGHT_SECTION comes before EDGE_WEIGHT_FORMAT"},
    {explicit_head + "EDGE_WEIGHT_FORMAT : UPPER_ROW\nEDGE_WEIGHT_SECTION\n1\n-2 3\n", 7, "weight -2 is negative"},
    {explicit_head + "EDGE_WEIGHT_FORMAT : UPPER_ROW\nEDGE_WEIGHT_SECTION\n1 2\n" + tail, 7, "found 'DEMAND_SECTION'"},
    {explicit_head + "EDGE_WEIGHT_FORMAT : UPPER_ROW\n" + tail, 11, "no EDGE_WEIGHT_SECTION"},
  };
  // clang-format on
  for (const broken_case& c : cases) {
    SCOPED_TRACE(c.text);
    std::istringstream in(c.text);
    vrplib_instance inst;
    std::vector<vrplib_message> warnings;
    const auto error = read_vrplib_message(in, distance_rounding::nearest, inst, warnings);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, c.line) << error->text;
    EXPECT_NE(error->text.find(c.says), std::string::npos) << error->text;
  }
}

TEST(vrplib_reader, accepts_free_spacing_and_stops_at_eof) {
  const std::string text =
      std::string("NAME:t\nCOMMENT :  a : b  \nTYPE   :\tcvrp\nDIMENSION:3\n") +
      "CAPACITY :5\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION : 1 0 0 2 1\n0 3 0 1\n" +
      good_tail + "EOF\nanything at all\n";
  std::istringstream in(text);
  vrplib_instance inst;
  std::vector<vrplib_message> warnings;
  const auto error = read_vrplib_message(in, distance_rounding::nearest, inst, warnings);
  ASSERT_FALSE(error) << error->line << ": " << error->text;
  EXPECT_EQ(inst.name, "t");
  EXPECT_EQ(inst.comment, "a : b");
  EXPECT_EQ(at(inst, 1, 2), 1.0f);  // nint(sqrt 2)
  EXPECT_TRUE(warnings.empty());
}

// Files of each kind that real instances come in, read to their distances.
// Every expected distance was worked out apart from the reader, by
// TSPLIB's formulas in python3, e.g. for GEO:
//   rad = lambda x: 3.141592 * (int(x) + 5.0 * (x - int(x)) / 3.0) / 180.0
//   q1 = cos(lon_i - lon_j); q2 = cos(lat_i - lat_j); q3 = cos(lat_i + lat_j)
//   int(6378.388 * acos(0.5 * ((1 + q1) * q2 - (1 - q1) * q3)) + 1.0)
// and for ATT: r = sqrt((dx * dx + dy * dy) / 10.0); t = int(r + 0.5);
// t + 1 if t < r else t.  Each `upper` lists the distances above the
// diagonal row by row, depot first (the matrix is symmetric).
TEST(vrplib_reader, reads_each_kind_of_real_file) {
  struct kind_case {
    const char* file;
    int32_t n, vehicles;
    std::vector<int32_t> file_node, demand;
    std::vector<float> upper;
  };
  // clang-format off
  const kind_case cases[] = {
    // GEO: 0-1 is 508.99 km, truncated after adding 1; node 5 is in Chile.
    {"geo.vrp", 4, 0, {1, 2, 3, 4, 5}, {0, 1, 1, 1, 1},
     {509, 501, 312, 12380,  126, 474, 12887,  541, 12875,  12478}},
    // ATT: 0-4 is r = 4.47 (nint 4, below r: 5), 2-4 is 384.10 (385), 1-3
    // is 636.14 (637); 0-3 is 2011.9998, whose nint 2012 is not below it.
    {"att.vrp", 4, 0, {1, 2, 3, 4, 5}, {0, 2, 2, 2, 2},
     {1495, 381, 2012, 5,  1135, 637, 1499,  1633, 385,  2016}},
    // ATT whose r is a whole number: (30, 10) apart is r = sqrt(1000 / 10) =
    // 10 exactly, not below its nint, so 10; (60, 20) apart, 20.
    {"att_exact.vrp", 2, 0, {1, 2, 3}, {0, 1, 1}, {10, 20,  10}},
    // The depot (0,8) is the last node, its DEPOT_SECTION ends with the file:
    // to (0,0) 8, (3,4) 5, (6,8) 6; then 5, 10 and 5 among the customers.
    {"depot_last.vrp", 3, 3, {4, 1, 2, 3}, {0, 2, 3, 4}, {8, 5, 6,  5, 10,  5}},
    // DEPOT_SECTION ended by EOF, as vrplib's writer leaves it; tabs.
    {"no_terminator.vrp", 2, 0, {1, 2, 3}, {0, 4, 5}, {5, 4,  3}},
    // '#' lines at the top, after blanks, inside two sections, before EOF.
    {"comments.vrp", 2, 0, {1, 2, 3}, {0, 4, 5}, {5, 4,  3}},
    // CEIL_2D named by EDGE_WEIGHT_FORMAT FUNCTION: ceil(sqrt 2) = 2, 2, 2.
    {"function.vrp", 2, 0, {1, 2, 3}, {0, 4, 5}, {2, 2,  2}},
  };
  // clang-format on
  for (const kind_case& c : cases) {
    SCOPED_TRACE(c.file);
    vrplib_instance inst;
    std::vector<vrplib_message> warnings;
    const auto error =
        read_vrplib_file_message(vrplib_data(c.file), distance_rounding::nearest, inst, warnings);
    ASSERT_FALSE(error) << error->line << ": " << error->text;
    EXPECT_TRUE(warnings.empty()) << warnings[0].text;
    ASSERT_EQ(inst.n, c.n);
    EXPECT_EQ(inst.vehicles, c.vehicles);
    EXPECT_EQ(inst.file_node, c.file_node);
    EXPECT_EQ(inst.demand, c.demand);
    EXPECT_TRUE(inst.integral_distances);
    size_t k = 0;
    for (int a = 0; a <= c.n; ++a) {
      EXPECT_EQ(at(inst, a, a), 0.0f);
      for (int b = a + 1; b <= c.n; ++b, ++k) {
        ASSERT_LT(k, c.upper.size());
        EXPECT_EQ(at(inst, a, b), c.upper[k]) << a << "," << b;
        EXPECT_EQ(at(inst, b, a), c.upper[k]) << b << "," << a;
      }
    }
    EXPECT_EQ(k, c.upper.size());
  }
}

// --round none gives GEO and ATT their real distance before the integer
// step, rounded once to single precision (python3: struct.pack('f', d)).
TEST(vrplib_reader, leaves_geo_and_att_unrounded_on_request) {
  const vrplib_instance geo = read_ok(vrplib_data("geo.vrp"), distance_rounding::none);
  EXPECT_EQ(at(geo, 0, 1), 508.99005126953125f);  // 508.99004177963...
  const vrplib_instance att = read_ok(vrplib_data("att.vrp"), distance_rounding::none);
  EXPECT_EQ(at(att, 0, 1), 1494.698974609375f);  // 1494.69896634740...
  EXPECT_FALSE(att.integral_distances);
}

// DISTANCE and SERVICE_TIME are a route's limits, each read alone too; a
// limit of 0 or below, a negative service time or a word is refused at its line.
TEST(vrplib_reader, reads_route_duration_limits_and_service_times) {
  const vrplib_instance both = read_ok(vrplib_data("duration_limit.vrp"));
  EXPECT_EQ(both.limits.duration, 200.0);
  EXPECT_EQ(both.limits.service_time, 10.0);
  struct case_ {
    std::string keys;
    double duration;  // infinity: none
    double service_time;
    const char* says;  // of a refusal at line 6, "" when read
  };
  const double none = std::numeric_limits<double>::infinity();
  // clang-format off
  const case_ cases[] = {
    {"",                                   none, 0,   ""},
    {"DISTANCE : 50.5\n",                  50.5, 0,   ""},
    {"SERVICE_TIME : 2.5\n",               none, 2.5, ""},
    {"SERVICE_TIME : 0\n",                 none, 0,   ""},
    {"DISTANCE : 0\n",                     0, 0, "DISTANCE 0: a route-duration limit must be above 0 and at most 3.4e38"},
    {"DISTANCE : -5\n",                    0, 0, "DISTANCE -5: a route-duration limit must be above 0 and at most 3.4e38"},
    {"DISTANCE : 1e39\n",                  0, 0, "DISTANCE 1e39: a route-duration limit must be above 0 and at most 3.4e38"},
    {"DISTANCE : long\n",                  0, 0, "expected a number for the DISTANCE value, found 'long'"},
    {"DISTANCE : inf\n",                   0, 0, "DISTANCE inf is not a finite number"},
    {"SERVICE_TIME : -1\n",                0, 0, "SERVICE_TIME -1 is outside 0..3.4e38"},
    {"SERVICE_TIME : 1e300\n",             0, 0, "SERVICE_TIME 1e300 is outside 0..3.4e38"},
  };
  // clang-format on
  for (const case_& c : cases) {
    SCOPED_TRACE(c.keys);
    vrplib_instance inst;
    std::vector<vrplib_message> warnings;
    std::istringstream in(std::string(good_head) + c.keys + good_points + good_tail);
    const auto error = read_vrplib_message(in, distance_rounding::nearest, inst, warnings);
    EXPECT_TRUE(warnings.empty());
    if (*c.says != '\0') {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->line, 6);
      EXPECT_EQ(error->text, c.says);
      continue;
    }
    ASSERT_FALSE(error) << error->text;
    EXPECT_EQ(inst.limits.duration, c.duration);
    EXPECT_EQ(inst.limits.service_time, c.service_time);
  }
}

// Sections and formats around the depot terminator and FUNCTION.
TEST(vrplib_reader, ends_a_depot_section_at_a_keyword_and_checks_function) {
  struct case_ {
    std::string text;
    int line;          // 0: read
    const char* says;  // of a refusal
  };
  const std::string head = good_head, points = good_points;
  const std::string demands = "DEMAND_SECTION\n1 0\n2 1\n3 1\n";
  const std::string explicit_head = "DIMENSION : 3\nCAPACITY : 5\n";
  // clang-format off
  const case_ cases[] = {
    {head + points + "DEPOT_SECTION\n1\n" + demands, 0, ""},            // a section after it
    {head + points + demands + "DEPOT_SECTION\n  1\n\nEOF\n", 0, ""},   // blank lines, then EOF
    {head + points + demands + "DEPOT_SECTION\n1", 0, ""},              // the end, no line end
    {head + points + demands + "DEPOT_SECTION\nEOF\n", 15, "names no depot"},  // where it ended
    {head + points + demands + "DEPOT_SECTION\n1 EOF\n", 15, "found 'EOF'"},
    {explicit_head + "EDGE_WEIGHT_FORMAT : FUNCTION\nEDGE_WEIGHT_TYPE : EXPLICIT\n", 4,
     "unsupported EDGE_WEIGHT_FORMAT 'FUNCTION' with EDGE_WEIGHT_TYPE EXPLICIT"},
    {explicit_head + "EDGE_WEIGHT_TYPE : EUC_2D\nEDGE_WEIGHT_FORMAT : FUNCTION\nEDGE_WEIGHT_SECTION\n1 2 3\n",
     5, "lists no matrix"},
  };
  // clang-format on
  for (const case_& c : cases) {
    SCOPED_TRACE(c.text);
    std::istringstream in(c.text);
    vrplib_instance inst;
    std::vector<vrplib_message> warnings;
    const auto error = read_vrplib_message(in, distance_rounding::nearest, inst, warnings);
    if (c.line == 0) {
      ASSERT_FALSE(error) << error->line << ": " << error->text;
      EXPECT_EQ(inst.demand, (std::vector<int32_t>{0, 1, 1}));
      continue;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, c.line) << error->text;
    EXPECT_NE(error->text.find(c.says), std::string::npos) << error->text;
  }
}

// Line ends, byte order marks and hostile bytes; long lines and files far
// beyond their DIMENSION are refused before they are read whole.
TEST(vrplib_reader, reads_any_line_end_and_bounds_what_it_reads) {
  struct case_ {
    std::string text;
    int line;          // 0: read; -1: refused, at whichever line passes the bound
    const char* says;  // of a refusal
  };
  const std::string good = std::string(good_head) + good_points + good_tail;
  std::string cr = good, mixed = good;
  for (char& c : cr) c = c == '\n' ? '\r' : c;
  for (size_t at = mixed.find('\n'); at != std::string::npos; at = mixed.find('\n', at + 3))
    mixed.replace(at, 1, "\r\n");
  // A skipped section whose numbers run past what 3 nodes can need: 16 MiB
  // of header room and 64 bytes for each of 3^2 + 20 x 3 numbers.
  std::string too_long = std::string(good_head) + "NOTES_SECTION\n";
  while (too_long.size() <= (size_t{16} << 20) + 64 * 69) too_long += "1 2 3 4 5 6 7 8 9\n";
  // clang-format off
  const case_ cases[] = {
    {"\xef\xbb\xbf" + good, 0, ""},
    {cr, 0, ""},
    {mixed, 0, ""},
    {"NAME : " + std::string(2 << 20, 'x') + "\n", 1, "the line is longer than 1048576 bytes: 'NAME : xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
    {"TYPE : \x1b[2J" + std::string("\0b", 2) + "\n", 1, "unsupported TYPE '\\x1b[2J\\x00B'"},
    {"DIMENSION : 3" + std::string("\0", 1) + "1\n", 1, "found '3\\x001'"},
    {"\xef\xbb\xbf\xef\xbb\xbfNAME : t\n", 1, "expected a keyword, found '\\xef\\xbb\\xbfNAME : t'"},
    {too_long, -1, "the file is longer than 16781632 bytes"},
  };
  // clang-format on
  for (const case_& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    std::istringstream in(c.text);
    vrplib_instance inst;
    std::vector<vrplib_message> warnings;
    const auto error = read_vrplib_message(in, distance_rounding::nearest, inst, warnings);
    if (c.line == 0) {
      ASSERT_FALSE(error) << error->line << ": " << error->text;
      EXPECT_EQ(inst.n, 2);
      EXPECT_EQ(at(inst, 1, 2), 1.0f);  // nint(sqrt 2)
      continue;
    }
    ASSERT_TRUE(error);
    if (c.line > 0) {
      EXPECT_EQ(error->line, c.line) << error->text;
    }
    EXPECT_NE(error->text.find(c.says), std::string::npos) << error->text;
  }
}

TEST(vrplib_reader, refuses_an_endless_device_at_its_first_line) {
  vrplib_instance inst;
  std::vector<vrplib_message> warnings;
  const auto error =
      read_vrplib_file_message("/dev/zero", distance_rounding::nearest, inst, warnings);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 1);
  EXPECT_NE(error->text.find("longer than 1048576 bytes: '\\x00\\x00"), std::string::npos)
      << error->text;
  EXPECT_LT(error->text.size(), 250u);
}

TEST(vrplib_reader, reports_a_file_that_cannot_be_opened_at_line_0) {
  vrplib_instance inst;
  std::vector<vrplib_message> warnings;
  const auto error = read_vrplib_file_message(vrplib_data("no-such-file.vrp"),
                                              distance_rounding::nearest, inst, warnings);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 0);
  EXPECT_NE(error->text.find("cannot be opened"), std::string::npos);
}

}  // namespace
