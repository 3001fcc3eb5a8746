// The final report, byte for byte on the console and in solucao.dat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/output_files.h"
#include "report/final_report.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

using vec = std::vector<int32_t>;

std::string stars(int count) { return std::string(static_cast<size_t>(count), '*'); }

// Both outputs of one call, kept together so that a test compares the console and the file of the
// same report.
struct report_result {
  std::string console, file;
};

// The report of `best` for customers 1..3 with demands 10, 20, 30, capacity
// 160 and all distances 1.
report_result report_of(const vec& best, float fomin, const vec& demand = {0, 10, 20, 30}) {
  // The running test's name picks the folder, so the tests here do not share a solucao.dat.
  // Outside a running test current_test_info() is null, so this helper can only be called from a
  // test body.
  const std::string dir =
      scratch_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Index 0 is the depot, hence 4 rows for 3 customers. With every leg 1, the diagonal included,
  // the expected distance is simply the vector's length minus one.
  std::vector<std::vector<float>> rows(4, std::vector<float>(4, 1.0f));
  std::vector<float*> table;
  // The table only points into `rows`, which must stay alive and unresized until the report is
  // written.
  for (auto& row : rows) table.push_back(row.data());
  run_context ctx;
  ctx.given.folder = dir;
  captured_console console(ctx);
  write_final_report(fomin, demand.data(), 3, 160, best.data(), table.data(),
                     static_cast<int32_t>(best.size()), &ctx);
  return {console.text(), read_file(dir + "/solucao.dat")};
}

std::string console_head(float fomin, int min_trucks, int used, const char* distance) {
  return stars(80) + "\n" + stars(24) + " RELATORIO FINAL " + stars(39) + "\n" +
         "Valor da funcao objetivo = " + std::to_string(fomin) + "\n" +
         "Numero minimo de caminhoes necessarios = " + std::to_string(min_trucks) + "\n" +
         "Numero de caminhoes utilizados         = " + std::to_string(used) + "\n" +
         "Distancia total percorrida = " + distance + "\n" + stars(80) + "\n" +
         "Tecle enter para continuar" + stars(25) + " ROTEIRO " + stars(46) + "\n";
}

std::string file_head(float fomin, int min_trucks, int used, const char* distance) {
  // The accented letters are single Latin-1 bytes, unlike the plain ASCII of the console. The
  // literal is split after \xF5 because a hex escape takes in every hex digit that follows, and
  // the e of "es" is one.
  return stars(35) + " RELATORIO FINAL " + stars(56) + "\n" +
         "Valor da fun\xE7\xE3o objetivo = " + std::to_string(fomin) + "\n" +
         "N\xFAmero m\xEDnimo de caminh\xF5"
         "es necess\xE1rios = " +
         std::to_string(min_trucks) + "\n" +
         "N\xFAmero de caminh\xF5"
         "es utilizados         = " +
         std::to_string(used) + "\n\n" + "Dist\xE2ncia total percorrida = " + distance +
         " Kilometros\n" + stars(117) + "\n\n\n\n" + stars(34) + " ROTEIRO DE CADA CAMINH\xC3O " +
         stars(67) + "\n\n\n\n";
}

TEST(final_report, lists_the_worked_example_and_skips_the_empty_route) {
  // Six legs give 6.000000, the depot-to-depot leg of the empty route included. The total demand
  // of 60 fits one truck of 160, yet two routes have customers, and the second is numbered 2
  // without a gap.
  const report_result r = report_of({0, 3, 1, 0, 0, 2, 0}, 6.0f);
  EXPECT_EQ(r.console, console_head(6.0f, 1, 2, "6.000000") +
                           "Caminhao[1] - Deposito --> 3 --> 1 --> Deposito\nCarga[1] = 40\n" +
                           stars(80) + "\n\n" +
                           "Caminhao[2] - Deposito --> 2 --> Deposito\nCarga[2] = 20\n" +
                           stars(80) + "\n\n");
  EXPECT_EQ(r.file, file_head(6.0f, 1, 2, "6.000000") +
                        "Caminhao[1] - Deposito --> 3 --> 1 --> Deposito\nCarga[1] = 40\n" +
                        stars(96) + "\n\n\n" +
                        "Caminhao[2] - Deposito --> 2 --> Deposito\nCarga[2] = 20\n" + stars(96) +
                        "\n\n\n");
}

TEST(final_report, lists_a_first_empty_route_on_the_line_of_truck_1) {
  // The five legs add up to 5 while 4.0 is passed as the objective: the report prints the value it
  // is given and sums the distance itself.
  const report_result r = report_of({0, 0, 2, 3, 1, 0}, 4.0f);
  const std::string routes =
      "Caminhao[1] - Deposito --> 2 --> 3 --> 1 --> Deposito\nCarga[1] = 60\n";
  EXPECT_EQ(r.console, console_head(4.0f, 1, 1, "5.000000") + routes + stars(80) + "\n\n");
  EXPECT_EQ(r.file, file_head(4.0f, 1, 1, "5.000000") + routes + stars(96) + "\n\n\n");
}

TEST(final_report, lists_an_overloaded_route_with_its_load) {
  // One route carries 200 against a capacity of 160; 40004 is the excess of 40 times 1000 plus 4
  // legs.
  const report_result r = report_of({0, 1, 2, 3, 0}, 40004.0f, {0, 100, 50, 50});
  EXPECT_NE(r.console.find("Carga[1] = 200\n"), std::string::npos);
  EXPECT_NE(r.file.find("Carga[1] = 200\n"), std::string::npos);
  // The minimum follows from total demand, 200 / 160 rounded up, not from the single route in the
  // vector.
  EXPECT_NE(r.console.find("Numero minimo de caminhoes necessarios = 2\n"), std::string::npos);
}

TEST(final_report, a_vector_without_customers_leaves_truck_1_open) {
  // Zero demand needs 0 trucks, but the two depot-to-depot legs still count as distance 2.
  // Comparing the whole text also proves that no load line or rule follows.
  const report_result r = report_of({0, 0, 0}, 0.0f, {0, 0, 0, 0});
  EXPECT_EQ(r.console, console_head(0.0f, 0, 0, "2.000000") + "Caminhao[1] - Deposito --> ");
  EXPECT_EQ(r.file, file_head(0.0f, 0, 0, "2.000000") + "Caminhao[1] - Deposito --> ");
}

}  // namespace
