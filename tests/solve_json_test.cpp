// --json: the document of a run and of a table of instances parses and
// says what the summary, the table and the .sol files say.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <string>

#include "solve/outputs/json_output.h"
#include "support/test_support.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

using nlohmann::json;

std::string solve(const std::string& args) { return std::string(CVRP_SOLVE_EXE) + " " + args; }
std::string vrplib(const std::string& name) {
  return shell_quote(test_data_dir() + "/vrplib/" + name);
}

// The value of the summary's line "key: value" up to its first blank.
std::string summary_value(const std::string& summary, const std::string& key) {
  for (const std::string& line : split_lines(summary))
    if (line.rfind(key + ":", 0) == 0) {
      std::istringstream words(line.substr(key.size() + 1));
      std::string value;
      words >> value;
      return value;
    }
  return "";
}

std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The "Route #k:" lines of a .sol file that a JSON run's routes give.
std::string sol_routes(const json& routes) {
  std::string text;
  int k = 0;
  for (const json& route : routes) {
    text += "Route #" + std::to_string(++k) + ":";
    for (const json& customer : route) text += " " + std::to_string(customer.get<int>());
    text += "\n";
  }
  return text;
}

std::string without_cost(const std::string& sol) { return sol.substr(0, sol.rfind("Cost ")); }

TEST(solve_json, a_run_agrees_with_its_summary_and_its_sol) {
  const std::string dir = scratch_dir("solve-json-run");
  const std::string args = "-q --time 100000 --max-iterations 200 --bks 558 --out out ";
  const command_result r =
      run_in(dir, solve(args + "--sol best.sol --json run.json " + vrplib("sample-n50.vrp")));
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  const json doc = json::parse(read_file(dir + "/run.json"));
  EXPECT_EQ(doc["format"], 2);
  EXPECT_EQ(doc["instance"]["name"], "sample-n50");
  EXPECT_EQ(doc["instance"]["customers"], 50);
  EXPECT_EQ(doc["settings"]["method"], "ils");
  EXPECT_EQ(doc["settings"]["max_iterations"], 200);
  ASSERT_EQ(doc["runs"].size(), 1u);
  const json& run = doc["runs"][0];
  EXPECT_EQ(run["run"], 6);
  EXPECT_EQ(run["seed"], 6000);
  EXPECT_EQ(printed("%f", run["objective"].get<double>()),
            summary_value(r.output, "best objective"));
  EXPECT_EQ(printed("%f", run["distance"].get<double>()), summary_value(r.output, "distance"));
  EXPECT_EQ(printed("%.2f%%", run["gap"].get<double>()), summary_value(r.output, "gap"));
  EXPECT_EQ(run["feasible"], summary_value(r.output, "feasible") == "yes");
  EXPECT_EQ(std::to_string(run["trucks"].get<int>()), summary_value(r.output, "trucks"));
  EXPECT_EQ(std::to_string(run["iterations"].get<int64_t>()),
            summary_value(r.output, "iterations"));
  EXPECT_EQ(sol_routes(run["routes"]), without_cost(read_file(dir + "/best.sol")));
  EXPECT_EQ(doc["statistics"]["best_objective"], run["objective"]);
  // ils says when it first had a feasible solution: within the run.
  ASSERT_TRUE(run["time_to_first_feasible"].is_number()) << run;
  const double first_feasible = run["time_to_first_feasible"].get<double>();
  EXPECT_GE(first_feasible, 0.0);
  EXPECT_LE(first_feasible, run["seconds"].get<double>());
  EXPECT_EQ(printed("%.3f", first_feasible), summary_value(r.output, "first feasible"));
  EXPECT_EQ(doc["statistics"]["mean_time_to_first_feasible"], run["time_to_first_feasible"]);
  ASSERT_TRUE(doc["peak_rss_bytes"].is_number_integer()) << doc["peak_rss_bytes"];
  EXPECT_GT(doc["peak_rss_bytes"].get<int64_t>(), 0);
  EXPECT_GT(std::stod(summary_value(r.output, "peak memory")), 0.0);

  // To standard output in place of the summary: the same document but for the timings.
  const command_result out = run_in(dir, solve(args + "--json - " + vrplib("sample-n50.vrp")));
  ASSERT_EQ(out.status, 0) << read_file(dir + "/stderr.txt");
  const json again = json::parse(out.output);
  EXPECT_EQ(again["runs"][0]["routes"], run["routes"]);
  EXPECT_EQ(again["runs"][0]["objective"], run["objective"]);
}

TEST(solve_json, a_table_agrees_with_the_table_and_each_best_sol) {
  const std::string dir = scratch_dir("solve-json-table");
  const command_result r = run_in(
      dir, solve("-q --method hybrid --time 100000 --max-cycles 1 --max-restarts 1 --runs 1-3 "
                 "--jobs 3 --bks auto "
                 "--json table.json --out out " +
                 vrplib("small_euc.vrp") + " " + vrplib("sample-n50.vrp")));
  ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
  const json doc = json::parse(read_file(dir + "/table.json"));
  EXPECT_EQ(doc["format"], 2);
  ASSERT_EQ(doc["instances"].size(), 2u);
  const std::vector<std::string> lines = split_lines(r.output);
  ASSERT_EQ(lines.size(), 4u) << r.output;
  for (size_t i = 0; i < 2; ++i) {
    const json& entry = doc["instances"][i];
    const json& row = entry["row"];
    std::istringstream words(lines[i + 1]);
    std::string name, n, bks, feasible, best, mean, worst;
    words >> name >> n >> bks >> feasible >> best >> mean >> worst;
    EXPECT_EQ(row["instance"], name);
    EXPECT_EQ(std::to_string(row["feasible_runs"].get<int>()) + "/3", feasible);
    EXPECT_EQ(printed("%.2f", row["best_distance"].get<double>()), best);
    EXPECT_EQ(printed("%.2f", row["mean_distance"].get<double>()), mean);
    EXPECT_EQ(printed("%.2f", row["worst_distance"].get<double>()), worst);
    ASSERT_EQ(entry["runs"].size(), 3u);
    const json& best_run = entry["runs"][entry["statistics"]["best_run"].get<int>() - 1];
    EXPECT_EQ(sol_routes(best_run["routes"]),
              without_cost(read_file(dir + "/out/" + name + "/best.sol")));
    // The built-in searches do not say when they were first feasible.
    for (const json& run : entry["runs"]) EXPECT_TRUE(run["time_to_first_feasible"].is_null());
    EXPECT_TRUE(entry["statistics"]["mean_time_to_first_feasible"].is_null());
  }
  ASSERT_TRUE(doc["peak_rss_bytes"].is_number_integer()) << doc["peak_rss_bytes"];
  EXPECT_GT(doc["peak_rss_bytes"].get<int64_t>(), 0);
  EXPECT_TRUE(doc["instances"][0]["statistics"]["gaps"].is_null());  // small_euc has no value
  std::istringstream average(lines[3]);
  std::string word, feasible, best_gap, mean_gap;
  average >> word >> feasible >> best_gap >> mean_gap;
  EXPECT_EQ(std::to_string(doc["average"]["feasible_runs"].get<int>()) + "/6", feasible);
  EXPECT_EQ(printed("%.2f%%", doc["average"]["best_gap"].get<double>()), best_gap);
  EXPECT_EQ(printed("%.2f%%", doc["average"]["mean_gap"].get<double>()), mean_gap);
}

// Two runs as the writer gets them, the first above capacity: the document
// says which run is feasible, and the mean of the times to the best.
TEST(solve_json, says_an_overloaded_run_infeasible_and_means_the_times_to_best) {
  solve_instance instance;
  instance.name = "tiny";
  instance.path = "tiny.vrp";
  instance.n = 3;
  instance.capacity = 10;
  solve_run_request request;
  request.settings = settings_for(3, 10);
  std::vector<solve_run_result> results(2);
  results[0].outcome.best = {0, 1, 2, 3, 0, 0};
  results[0].excess = 4;
  results[0].outcome.best_seconds = 0.25;
  results[1].outcome.best = {0, 1, 0, 2, 3, 0};
  results[1].outcome.best_seconds = 1.0;  // exact in binary, as is their mean 0.625
  const json_instance runs{&instance, &request, std::nullopt, 1, 1, &results};
  const json doc = json::parse(instance_json(runs, std::nullopt));
  EXPECT_EQ(doc["runs"][0]["feasible"], false);
  EXPECT_EQ(doc["runs"][0]["excess"], 4);
  EXPECT_EQ(doc["runs"][1]["feasible"], true);
  EXPECT_EQ(doc["runs"][1]["excess"], 0);
  EXPECT_EQ(doc["statistics"]["feasible_runs"], 1);
  EXPECT_EQ(doc["statistics"]["mean_time_to_best"], 0.625);

  // One run alone, overloaded.
  results.resize(1);
  const json alone = json::parse(instance_json(runs, std::nullopt));
  EXPECT_EQ(alone["runs"][0]["feasible"], false);
  EXPECT_EQ(alone["statistics"]["feasible_runs"], 0);
  EXPECT_EQ(alone["statistics"]["mean_time_to_best"], 0.25);
}

// "ended" names what ended each run: the count of work that its method
// spent, or the time; "run" is resultados.dat's first field, with --seed too.
TEST(solve_json, a_run_says_what_ended_it_and_its_number) {
  const std::string dir = scratch_dir("solve-json-ended");
  const struct {
    std::string args;
    std::string ended;
  } cases[] = {
      {"--time 100000 --max-iterations 20", "iterations"},
      {"--time 0", "time"},
      {"--method annealing --time 100000 --max-cycles 2", "cycles"},
      {"--method tabu --time 100000 --max-restarts 2", "restarts"},
      {"--method hybrid --time 100000 --max-cycles 1 --max-restarts 1", "restarts"},
      {"--method tabu --time 0", "time"},
      {"--time 100000 --max-iterations 20 --seed 12345", "iterations"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const command_result r =
        run_in(dir, solve("-q --json - --out out " + c.args + " " + vrplib("small_euc.vrp")));
    ASSERT_EQ(r.status, 0) << read_file(dir + "/stderr.txt");
    const json run = json::parse(r.output)["runs"][0];
    EXPECT_EQ(run["ended"], c.ended);
    const std::string results = read_file(dir + "/out/resultados.dat");
    EXPECT_EQ(std::to_string(run["run"].get<int>()), results.substr(0, results.find('\t')));
  }
}

TEST(solve_json, standard_output_needs_quiet_for_one_run) {
  const std::string dir = scratch_dir("solve-json-usage");
  const command_result r = run_in(dir, solve("--time 0 --json - " + vrplib("sample-n50.vrp")));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(read_file(dir + "/stderr.txt").find("--json - needs --quiet"), std::string::npos);
}

}  // namespace
