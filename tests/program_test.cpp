// The real cvrp executable, run whole in a scratch folder.  The built-in
// budget of 300 seconds passes under an accelerated clock (faketime), and a
// checker of its own reads the report back against the instance files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

const std::string accelerated = "faketime -f '+0 x100' ";
// A whole run prints three lines per tabu iteration: some 60 MB in its 3 s
// of real time here, more on a quicker machine; its head and its tail are
// both read, so all of it is kept.
const run_limits whole_run{.output_bytes = size_t{512} << 20};

std::string stars(int count) { return std::string(static_cast<size_t>(count), '*'); }

// The position of `text` in `output`, searched from `from`; fails the test
// when it is missing, so a chain of calls checks an order.
size_t expect_after(const std::string& output, const std::string& text, size_t from) {
  const size_t at = output.find(text, from);
  EXPECT_NE(at, std::string::npos) << "missing after " << from << ": " << text;
  return at == std::string::npos ? from : at;
}

struct log_line {
  double seconds, value;
  long counter;
};

std::vector<log_line> read_log(const std::string& path) {
  std::vector<log_line> lines;
  for (const std::string& line : split_lines(read_file(path))) {
    log_line l{};
    EXPECT_EQ(std::sscanf(line.c_str(), "%lf\t  %lf\t  %ld", &l.seconds, &l.value, &l.counter), 3)
        << line;
    lines.push_back(l);
  }
  return lines;
}

TEST(program, a_whole_built_in_run) {
  const std::string dir = scratch_dir("program-whole-run");
  copy_reference_instance(dir);
  const command_result r = run_in(dir, accelerated + CVRP_EXE, whole_run);
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  const std::string& out = r.output;

  // The road of one run, in order.
  size_t at = expect_after(out, "\nMinimo de caminhoes = 5\nFo = 203663.703125\n", 0);
  EXPECT_EQ(at, 0u);
  at = expect_after(out,
                    "Digite a sua escolha para rodar o programa \n\n"
                    "Digite 1 para usar o SIMULATED ANNEALING\n"
                    "Digite 2 para usar o BUSCA TABU\n"
                    "Digite 3 para usar o Hibrido\n"
                    "Tecle enter para entrar no SIMULATED ANNEALING\nFomin = ",
                    at);
  at = expect_after(out, "Tempo de execucao do Simulated Annealing = ", at);
  at = expect_after(out, "Tecle enter para entrar no BUSCA TABU\nmelhor delta = ", at);
  at = expect_after(out, "iteracoes sem melhora =  2000\nTempo de execucao da busca tabu = ", at);
  at = expect_after(out, stars(80) + "\n" + stars(24) + " RELATORIO FINAL ", at);
  at = expect_after(out, "Tempo de execucao do Programa = ", at);
  EXPECT_EQ(out.substr(out.size() - 2), "\n\n");

  // The results line: run 6, fomin, and the console's elapsed seconds.
  const auto results = split_lines(read_file(dir + "/resultados.dat"));
  ASSERT_EQ(results.size(), 1u);
  const std::string console_seconds = out.substr(at + 32, out.find('\n', at) - at - 32);
  EXPECT_EQ(console_seconds.size(), 15u);
  const size_t fomin_at = out.find("Valor da funcao objetivo = ") + 27;
  const std::string fomin = out.substr(fomin_at, out.find('\n', fomin_at) - fomin_at);
  EXPECT_EQ(results[0], "6\t  " + fomin + "\t  " + console_seconds);
  EXPECT_GE(std::stod(console_seconds), 300.0);

  // The annealing's log: 0.00 and counter 0 first, then falling objectives.
  const auto sa = read_log(dir + "/fo_SA.out");
  ASSERT_GE(sa.size(), 2u);
  EXPECT_EQ(split_lines(read_file(dir + "/fo_SA.out"))[0], "0.00\t  203663.70\t      0");
  for (size_t i = 1; i < sa.size(); ++i) {
    EXPECT_LE(sa[i].value, sa[i - 1].value);
    EXPECT_GT(sa[i].counter, sa[i - 1].counter);
  }
  // The tabu search's log starts where the annealing's best is and falls.
  const auto bt = read_log(dir + "/fo_BT.out");
  ASSERT_GE(bt.size(), 1u);
  EXPECT_EQ(bt[0].counter, 0);
  EXPECT_EQ(bt[0].value, sa.back().value);
  EXPECT_GE(bt[0].seconds, 5.0);  // counted from the start of the run
  for (size_t i = 1; i < bt.size(); ++i) {
    EXPECT_LE(bt[i].value, bt[i - 1].value);
    EXPECT_GT(bt[i].counter, bt[i - 1].counter);
  }
}

// Reads solucao.dat back: its routes, and the whole file rebuilt from them
// and the figures, byte for byte.
TEST(program, the_report_file_lists_every_customer_once_with_true_loads) {
  const std::string dir = scratch_dir("program-report");
  copy_reference_instance(dir);
  const command_result r = run_in(dir, accelerated + CVRP_EXE, whole_run);
  ASSERT_EQ(r.status, 0);
  const std::string file = read_file(dir + "/solucao.dat");

  std::map<int, int> demand;
  for (const std::string& line : split_lines(read_file(dir + "/demanda.dat"))) {
    int node = 0, d = 0;
    if (std::sscanf(line.c_str(), "%d, %d", &node, &d) == 2) demand[node] = d;
  }

  const std::string routes_title =
      stars(34) + " ROTEIRO DE CADA CAMINH\xC3O " + stars(67) + "\n\n\n\n";
  const size_t routes_at = file.find(routes_title);
  ASSERT_NE(routes_at, std::string::npos);
  std::istringstream routes(file.substr(routes_at + routes_title.size()));
  std::set<int> seen;
  int total_load = 0, trucks = 0;
  std::string rebuilt;
  for (std::string line; std::getline(routes, line);) {
    if (line.rfind("Caminhao[", 0) != 0) continue;
    ++trucks;
    ASSERT_EQ(line.rfind("Caminhao[" + std::to_string(trucks) + "] - Deposito --> ", 0), 0u)
        << line;
    std::istringstream stops(line.substr(line.find("--> ") + 4));
    std::string rebuilt_line = "Caminhao[" + std::to_string(trucks) + "] - Deposito --> ";
    int load = 0;
    for (std::string word; stops >> word && word != "Deposito";) {
      if (word == "-->") continue;
      const int c = std::stoi(word);
      EXPECT_TRUE(seen.insert(c).second) << "customer " << c << " twice";
      load += demand.at(c);
      rebuilt_line += word + " --> ";
    }
    std::string load_line;
    std::getline(routes, load_line);
    EXPECT_EQ(load_line, "Carga[" + std::to_string(trucks) + "] = " + std::to_string(load));
    total_load += load;
    rebuilt += rebuilt_line + "Deposito\n" + load_line + "\n" + stars(96) + "\n\n\n";
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(total_load, 777);

  const auto figure = [&](const std::string& label) {
    const size_t at = r.output.find(label);
    return r.output.substr(at + label.size(), r.output.find('\n', at) - at - label.size());
  };
  const std::string expected =
      stars(35) + " RELATORIO FINAL " + stars(56) + "\n" +
      "Valor da fun\xE7\xE3o objetivo = " + figure("Valor da funcao objetivo = ") + "\n" +
      "N\xFAmero m\xEDnimo de caminh\xF5"
      "es necess\xE1rios = 5\n" +
      "N\xFAmero de caminh\xF5"
      "es utilizados         = " +
      std::to_string(trucks) + "\n\n" +
      "Dist\xE2ncia total percorrida = " + figure("Distancia total percorrida = ") +
      " Kilometros\n" + stars(117) + "\n\n\n\n" + routes_title + rebuilt;
  EXPECT_EQ(file, expected);
  EXPECT_EQ(figure("Numero de caminhoes utilizados         = "), std::to_string(trucks));
}

TEST(program, each_execution_empties_the_results_file_first) {
  const std::string dir = scratch_dir("program-twice");
  copy_reference_instance(dir);
  ASSERT_EQ(run_in(dir, std::string(REFERENCE_RUN_EXE) + " 1").status, 0);
  ASSERT_EQ(run_in(dir, std::string(REFERENCE_RUN_EXE) + " 1").status, 0);
  EXPECT_EQ(split_lines(read_file(dir + "/resultados.dat")).size(), 1u);
}

TEST(program, a_missing_demand_file_ends_the_run_with_no_results_line) {
  const std::string dir = scratch_dir("program-no-demands");
  copy_reference_instance(dir);
  std::filesystem::remove(dir + "/demanda.dat");
  write_file(dir + "/resultados.dat", "an old line\n");
  const command_result r = run_in(dir, CVRP_EXE);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "O Arquivo demanda.dat nao pode ser aberto.\n");
  EXPECT_EQ(read_file(dir + "/resultados.dat"), "");
}

TEST(program, a_report_file_that_cannot_be_opened_keeps_the_logs) {
  const std::string dir = scratch_dir("program-no-report");
  copy_reference_instance(dir);
  std::filesystem::create_directory(dir + "/solucao.dat");  // fails even as root
  const command_result r = run_in(dir, std::string(REFERENCE_RUN_EXE) + " 3");
  EXPECT_EQ(r.status, 1);
  const std::string message = "O arquivo solucao.dat nao pode ser aberto";
  ASSERT_GE(r.output.size(), message.size());
  EXPECT_EQ(r.output.substr(r.output.size() - message.size()), message);
  EXPECT_EQ(r.output.find("RELATORIO FINAL"), std::string::npos);
  EXPECT_EQ(split_lines(read_file(dir + "/fo_SA.out")).size(), 151u);
  EXPECT_EQ(split_lines(read_file(dir + "/fo_BT.out")).size(), 21u);
  EXPECT_EQ(read_file(dir + "/resultados.dat"), "");
}

}  // namespace
