// Bad instance files through the real program.  Each case ends the run with
// its message as the whole of standard output and exit status 1, before
// anything but the emptied results file is written.  (The sanitizer build
// runs the same cases, which shows that no case writes outside the arrays.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

using namespace std::string_literals;

enum class form { text, missing, directory };

struct bad_input_case {
  const char* label;
  const char* file;  // the instance file the case replaces; the other is the reference's
  form kind;
  std::string text;
  std::string message;
};

void PrintTo(const bad_input_case& c, std::ostream* out) { *out << c.label; }

const std::string dist_error = "Erro no arquivo distancia.dat, linha ";
const std::string demand_error = "Erro no arquivo demanda.dat, linha ";
const std::string no_positive_total =
    ": e preciso uma demanda total positiva para haver caminhoes.\n";
const std::string too_large = ": grandes demais para as cargas e a penalidade em 32 bits.\n";

// clang-format off
const bad_input_case cases[] = {
  {"missing_file",         "distancia.dat", form::missing,   "", "O Arquivo distancia.dat nao pode ser aberto.\n"},
  {"a_directory",          "distancia.dat", form::directory, "", dist_error + "1: o arquivo nao pode ser lido\n"},
  // An empty demanda.dat is a valid file that names no customer: every
  // demand is 0, so there is nothing to place.
  {"empty_demands",        "demanda.dat",   form::text, "", "Demanda total = 0" + no_positive_total},
  {"header_line",          "distancia.dat", form::text, "de, para, distancia\n0, 1, 2\n",
                                                          dist_error + "1: esperava um numero inteiro, encontrou 'd'\n"},
  {"header_line_demands",  "demanda.dat",   form::text, "no, demanda\n1, 19\n",
                                                          demand_error + "1: esperava um numero inteiro, encontrou 'n'\n"},
  {"blank_before_comma",   "distancia.dat", form::text, "0, 1, 2\n0 , 2, 3\n",
                                                          dist_error + "2: esperava ',' logo apos o numero, encontrou ' '\n"},
  {"decimal_comma",        "distancia.dat", form::text, "0, 1, 2,5\n",
                                                          dist_error + "1: esperava o fim do registro, encontrou ','\n"},
  {"cut_before_comma",     "distancia.dat", form::text, "0, 1, 2\n0, 2",
                                                          dist_error + "2: esperava ',' logo apos o numero, encontrou o fim do arquivo\n"},
  {"cut_after_comma",      "distancia.dat", form::text, "0, 1, 2\n0, 2, \n",
                                                          dist_error + "3: esperava um numero, encontrou o fim do arquivo\n"},
  // CRLF line ends count one line each: the error is on line 3.
  {"crlf_third_line",      "distancia.dat", form::text, "0, 1, 2\r\n0, 2, 3\r\n0, 3, x\r\n",
                                                          dist_error + "3: esperava um numero, encontrou 'x'\n"},
  {"cut_demand",           "demanda.dat",   form::text, "1, 19\n2,",
                                                          demand_error + "2: esperava um numero inteiro, encontrou o fim do arquivo\n"},
  {"node_minus_one",       "distancia.dat", form::text, "-1, 2, 3\n", dist_error + "1: no -1 fora do intervalo de 0 a 50\n"},
  {"node_n_plus_one",      "distancia.dat", form::text, "0, 51, 3\n", dist_error + "1: no 51 fora do intervalo de 0 a 50\n"},
  {"demand_node_n_plus_one", "demanda.dat", form::text, "51, 3\n",    demand_error + "1: no 51 fora do intervalo de 0 a 50\n"},
  {"node_2147483648",      "distancia.dat", form::text, "2147483648, 1, 3\n",
                                                          dist_error + "1: o numero 2147483648 nao cabe em 32 bits\n"},
  {"demand_beyond_32_bits", "demanda.dat",  form::text, "1, 19\n2, -2147483649\n",
                                                          demand_error + "2: o numero -2147483649 nao cabe em 32 bits\n"},
  {"distance_beyond_float", "distancia.dat", form::text, "0, 1, 3.5e38\n",
                                                          dist_error + "1: o numero 3.5e38 nao cabe em precisao simples\n"},
  {"number_too_long",      "distancia.dat", form::text, "0, 1, " + std::string(101, '1') + "\n",
                                                          dist_error + "1: numero longo demais\n"},
  {"nul_after_record",     "distancia.dat", form::text, "0, 1, 2\0\n"s,
                                                          dist_error + "1: esperava o fim do registro, encontrou o byte 0x00\n"},
  {"nul_at_line_start",    "demanda.dat",   form::text, "1, 19\n\0"s,
                                                          demand_error + "2: esperava um numero inteiro, encontrou o byte 0x00\n"},
  {"total_demand_zero",    "demanda.dat",   form::text, "1, 5\n2, -5\n", "Demanda total = 0" + no_positive_total},
  {"total_beyond_32_bits", "demanda.dat",   form::text, "1, 2000000000\n2, 2000000000\n",
                                                          "As demandas somam 4000000000" + too_large},
  {"total_below_32_bits",  "demanda.dat",   form::text, "1, -2000000000\n2, -2000000000\n3, 5\n",
                                                          "As demandas somam -3999999995" + too_large},
  // 2147644 fits, but its excess over the capacity 160, 2147484, times the
  // penalty weight 1000 does not (2147483000 for 2147643 would).
  {"penalty_beyond_32_bits", "demanda.dat", form::text, "1, 2147644\n",
                                                          "As demandas somam 2147644" + too_large},
};
// clang-format on

// Runs the program on the reference instance with one file replaced, and
// checks what a failure must leave behind.
void expect_rejected(const std::string& dir, const std::string& message) {
  write_file(dir + "/resultados.dat", "uma linha antiga\n");
  const command_result r = run_in(dir, CVRP_EXE);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, message);
  EXPECT_EQ(read_file(dir + "/resultados.dat"), "");
  for (const char* name : {"fo_SA.out", "fo_BT.out", "solucao.dat"})
    EXPECT_FALSE(file_exists(dir + "/" + name)) << name;
}

class bad_input : public ::testing::TestWithParam<bad_input_case> {};

TEST_P(bad_input, ends_the_run_with_its_message) {
  const bad_input_case& c = GetParam();
  const std::string dir = scratch_dir(std::string("bad-input-") + c.label);
  copy_reference_instance(dir);
  const std::string path = dir + "/" + c.file;
  std::filesystem::remove(path);
  if (c.kind == form::text) write_file(path, c.text);
  if (c.kind == form::directory) std::filesystem::create_directory(path);
  expect_rejected(dir, c.message);
}

INSTANTIATE_TEST_SUITE_P(cases, bad_input, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.label); });

// 100 MB files: one of garbage bytes after a good record, which must stop at
// once, and one of blank lines before the garbage, which must be read
// through once and counted right.
TEST(bad_input_100_mb, ends_with_the_line_of_the_garbage) {
  const std::string dir = scratch_dir("bad-input-100-mb");
  copy_reference_instance(dir);
  const size_t size = 100u << 20;
  std::mt19937 gen(9);
  std::string garbage(size, '\0');
  for (char& c : garbage) c = static_cast<char>(gen() | 0x80);  // no digit, blank or comma
  char first[8];
  std::snprintf(first, sizeof first, "0x%02X", static_cast<unsigned char>(garbage[0]));

  const std::string path = dir + "/distancia.dat";
  const auto write_big = [&](const std::string& before) {
    std::ofstream out(path, std::ios::binary);
    out << before << garbage;
    ASSERT_TRUE(out.good());
  };

  write_big("0, 1, 2\n");
  expect_rejected(dir,
                  dist_error + "2: esperava um numero inteiro, encontrou o byte " + first + "\n");

  write_big(std::string(size, '\n'));
  expect_rejected(dir, dist_error + std::to_string(size + 1) +
                           ": esperava um numero inteiro, encontrou o byte " + first + "\n");
  std::filesystem::remove(path);
}

std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? "\r\n" : std::string(1, c);
  return out;
}

TEST(accepted_input, crlf_line_ends_give_the_same_run) {
  const std::string lf = scratch_dir("accepted-lf");
  const std::string crlf = scratch_dir("accepted-crlf");
  copy_reference_instance(lf);
  copy_reference_instance(crlf);
  for (const char* name : {"/distancia.dat", "/demanda.dat"})
    write_file(crlf + name, with_crlf(read_file(crlf + name)));
  ASSERT_NE(read_file(crlf + "/demanda.dat").find("\r\n"), std::string::npos);

  const command_result a = run_in(lf, std::string(REFERENCE_RUN_EXE) + " 1");
  const command_result b = run_in(crlf, std::string(REFERENCE_RUN_EXE) + " 1");
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(without_time_lines(b.output), without_time_lines(a.output));
  EXPECT_EQ(read_file(crlf + "/solucao.dat"), read_file(lf + "/solucao.dat"));
  const auto without_seconds = [](const std::string& line) {
    return line.substr(0, line.rfind('\t'));
  };
  EXPECT_EQ(without_seconds(read_file(crlf + "/resultados.dat")),
            without_seconds(read_file(lf + "/resultados.dat")));
}

TEST(accepted_input, an_empty_distance_file_is_an_all_zero_table) {
  // Every leg costs 0, so the objective is the capacity penalty alone, and
  // the search ends with routes that respect the capacity at distance 0.
  const std::string dir = scratch_dir("accepted-empty-distances");
  copy_reference_instance(dir);
  write_file(dir + "/distancia.dat", "");
  const command_result r = run_in(dir, std::string(REFERENCE_RUN_EXE) + " 1");
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("Fo = 202000.000000\n"), std::string::npos);
  EXPECT_NE(r.output.find("Valor da funcao objetivo = 0.000000\n"), std::string::npos);
  EXPECT_NE(r.output.find("Distancia total percorrida = 0.000000\n"), std::string::npos);
  EXPECT_EQ(read_file(dir + "/resultados.dat").rfind("6\t  0.000000\t  ", 0), 0u);
}

}  // namespace
