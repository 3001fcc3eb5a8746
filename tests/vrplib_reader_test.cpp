// The VRPLIB reader on small hand-written files of every weight format (rows
// wrapped oddly, keys spaced freely), on computed distances and their
// rounding, on a depot that is not node 1, on the shipped instance, and on
// broken files, each of which must fail at the right line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "data/instance_files.h"
#include "solve/vrplib_reader.h"
#include "support/test_support.h"

namespace {

std::string vrplib_data(const std::string& name) { return test_data_dir() + "/vrplib/" + name; }

vrplib_instance read_ok(const std::string& path, distance_rounding rounding = distance_rounding::nearest) {
  vrplib_instance inst;
  std::vector<vrplib_message> warnings;
  const auto error = read_vrplib_file(path, rounding, inst, warnings);
  EXPECT_FALSE(error) << path << ":" << error->line << ": " << error->text;
  return inst;
}

float at(const vrplib_instance& inst, int a, int b) { return inst.dist[a * (inst.n + 1) + b]; }

// Every file holds the same 4-node matrix: the weight between nodes i < j
// (1-based) is 10 i + j, and the diagonal is 0.
TEST(vrplib_reader, reads_every_triangular_format_to_the_same_matrix) {
  for (const char* file : {"lower_row.vrp", "upper_row.vrp", "lower_diag_row.vrp", "upper_diag_row.vrp",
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
        EXPECT_EQ(at(inst, i, j), i == j ? 0.0f : static_cast<float>(10 * lo + hi)) << i << "," << j;
      }
  }
}

TEST(vrplib_reader, reads_a_full_matrix_without_assuming_symmetry) {
  const vrplib_instance inst = read_ok(vrplib_data("full_matrix.vrp"));
  ASSERT_EQ(inst.n, 3);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(at(inst, i, j), i == j ? 0.0f : static_cast<float>(10 * (i + 1) + j + 1)) << i << "," << j;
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
    SCOPED_TRACE(std::string(c.type) + (c.rounding == distance_rounding::none ? " none" : " nearest"));
    std::istringstream in(coordinate_file(c.type));
    vrplib_instance inst;
    std::vector<vrplib_message> warnings;
    ASSERT_FALSE(read_vrplib(in, c.rounding, inst, warnings));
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
  ASSERT_FALSE(read_vrplib_file(vrplib_data("depot_third.vrp"), distance_rounding::nearest, inst, warnings));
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
  EXPECT_NE(warnings[0].text.find("SERVICE_TIME"), std::string::npos);
  EXPECT_EQ(warnings[1].line, 14);
  EXPECT_NE(warnings[1].text.find("TIME_WINDOW_SECTION"), std::string::npos);
}

TEST(vrplib_reader, reads_the_shipped_instance_as_its_dat_pair_holds_it) {
  const vrplib_instance rounded = read_ok(vrplib_data("E-n51-k5.vrp"));
  EXPECT_EQ(rounded.name, "E-n51-k5");
  EXPECT_EQ(rounded.n, 50);
  EXPECT_EQ(rounded.capacity, 160);
  int total = 0;
  for (int d : rounded.demand) total += d;
  EXPECT_EQ(total, 777);
  EXPECT_EQ(at(rounded, 0, 1), 14.0f);  // (30,40) to (37,52): sqrt 193 = 13.89

  // The pair was made from the same file by another program, with six
  // decimals: too few to pin every single-precision value (about one in
  // seven differs in its last bit), hence the tolerance of 1e-6 relative.
  const vrplib_instance exact = read_ok(vrplib_data("E-n51-k5.vrp"), distance_rounding::none);
  EXPECT_EQ(at(exact, 0, 1), 13.89244365692138671875f);
  std::vector<float> pair(51 * 51, 0.0f);
  std::vector<float*> rows(51);
  for (int a = 0; a <= 50; ++a) rows[a] = pair.data() + a * 51;
  const std::string dist_file = test_data_dir() + "/cmt1/distancia.dat";
  read_distances(dist_file.c_str(), rows.data(), 50);
  for (int a = 0; a <= 50; ++a)
    for (int b = 0; b <= 50; ++b)
      ASSERT_NEAR(at(exact, a, b), pair[a * 51 + b], 1e-6 * pair[a * 51 + b]) << a << "," << b;
  std::vector<int32_t> demand(51, 0);
  const std::string demand_file = test_data_dir() + "/cmt1/demanda.dat";
  read_demands(demand_file.c_str(), demand.data(), 50);
  EXPECT_EQ(exact.demand, demand);
}

const char* const good_head = "NAME : t\nTYPE : CVRP\nDIMENSION : 3\nCAPACITY : 5\nEDGE_WEIGHT_TYPE : EUC_2D\n";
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
    {"DIMENSION : 10002\n", 1, "above the largest accepted, 10001"},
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
    const auto error = read_vrplib(in, distance_rounding::nearest, inst, warnings);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, c.line) << error->text;
    EXPECT_NE(error->text.find(c.says), std::string::npos) << error->text;
  }
}

TEST(vrplib_reader, accepts_free_spacing_and_stops_at_eof) {
  const std::string text = std::string("NAME:t\nCOMMENT :  a : b  \nTYPE   :\tcvrp\nDIMENSION:3\n") +
                           "CAPACITY :5\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION : 1 0 0 2 1\n0 3 0 1\n" +
                           good_tail + "EOF\nanything at all\n";
  std::istringstream in(text);
  vrplib_instance inst;
  std::vector<vrplib_message> warnings;
  const auto error = read_vrplib(in, distance_rounding::nearest, inst, warnings);
  ASSERT_FALSE(error) << error->line << ": " << error->text;
  EXPECT_EQ(inst.name, "t");
  EXPECT_EQ(inst.comment, "a : b");
  EXPECT_EQ(at(inst, 1, 2), 1.0f);  // nint(sqrt 2)
  EXPECT_TRUE(warnings.empty());
}

TEST(vrplib_reader, reports_a_file_that_cannot_be_opened_at_line_0) {
  vrplib_instance inst;
  std::vector<vrplib_message> warnings;
  const auto error = read_vrplib_file(vrplib_data("no-such-file.vrp"), distance_rounding::nearest, inst, warnings);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 0);
  EXPECT_NE(error->text.find("cannot be opened"), std::string::npos);
}

}  // namespace
