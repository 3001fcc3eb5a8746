#include "solve/setup/instance.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "data/fatal.h"
#include "data/instance_files.h"
#include "data/record_scanner.h"
#include "solve/formats/text_excerpt.h"
#include "solve/formats/vrplib_reader.h"
#include "solve/routes/routes.h"
#include "solve/setup/longest_distance.h"
#include "solve/setup/setup_notes.h"

namespace cvrp::solve {

namespace {

void point_rows(solve_instance& inst) {
  if (inst.dist.empty()) {
    inst.rows.clear();
    return;
  }
  const auto size = static_cast<size_t>(inst.n) + 1;
  inst.rows.resize(size);
  for (size_t a = 0; a < size; ++a) inst.rows[a] = inst.dist.data() + a * size;
}

// The highest node number of demanda.dat's records, read with the records'
// own scanner so that a broken record fails as the reader would fail.
int64_t highest_demand_node(const std::string& name, const run_context& raising) {
  std::FILE* file = std::fopen(name.c_str(), "r");
  if (file == nullptr) {
    int32_t unused = 0;
    read_demands(name.c_str(), &unused, 0, &raising);  // fails, with the reader's own message
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  record_scanner s{file, name.c_str(), &raising};
  int64_t highest = 0;
  while (!scan_at_end(s)) {
    const int32_t node = scan_integer(s);
    scan_separator(s);
    scan_integer(s);
    scan_record_end(s);
    if (node > highest) highest = node;
  }
  return highest;
}

solve_instance load_folder(const solve_options& options) {
  namespace fs = std::filesystem;
  solve_instance inst;
  inst.path = options.instance;
  fs::path folder = fs::absolute(options.instance).lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();  // a trailing '/'
  inst.name = printable(folder.filename().string());
  const std::string distances = (fs::path(options.instance) / "distancia.dat").string();
  const std::string demands = (fs::path(options.instance) / "demanda.dat").string();

  run_context raising;  // the readers' failures become run_failures
  raising.given.failures = failure_mode::raise;
  const int64_t n = options.n ? *options.n : highest_demand_node(demands, raising);
  if (n < 1) throw run_failure(demands, 0, "no customer (no node number above 0)");
  if (n > largest_dimension - 1)
    throw run_failure(demands, 0,
                      std::to_string(n) +
                          " customers are more than the largest instance accepted, " +
                          std::to_string(largest_dimension - 1));
  // distancia.dat is a matrix: the memory it needs is the limit.
  const int64_t needed = matrix_bytes(n + 1), memory = machine_memory_bytes();
  if (memory > 0 && needed > memory)
    throw run_failure(distances, 0,
                      "the matrix of " + std::to_string(n) + " customers needs " +
                          std::to_string(needed) + " bytes, more than this machine's " +
                          std::to_string(memory) + " bytes of memory");
  inst.n = static_cast<int32_t>(n);
  inst.capacity = *options.capacity;
  inst.distance_rule = "distancia.dat as given";
  inst.dist.assign(static_cast<size_t>(n + 1) * static_cast<size_t>(n + 1), 0.0f);
  point_rows(inst);
  inst.demand.assign(static_cast<size_t>(n + 1), 0);
  read_distances(distances.c_str(), inst.rows.data(), inst.n, &raising);
  read_demands(demands.c_str(), inst.demand.data(), inst.n, &raising);
  inst.integral_distances = true;
  for (const float d : inst.dist)
    if (d != std::floor(d)) inst.integral_distances = false;
  return inst;
}

// VRPLIB warnings go to standard error as "<file>:<line>: warning: <text>".
void print_warnings(const std::string& path, const std::vector<vrplib_message>& warnings) {
  for (const vrplib_message& w : warnings)
    std::fprintf(stderr, "%s:%d: warning: %s\n", path.c_str(), w.line, w.text.c_str());
}

solve_instance load_vrplib(const solve_options& options) {
  vrplib_instance file;
  std::vector<vrplib_message> warnings;
  try {
    read_vrplib_file(options.instance, options.rounding, file, warnings);
  } catch (const run_failure&) {
    print_warnings(options.instance, warnings);  // those before the failure
    throw;
  }
  print_warnings(options.instance, warnings);

  solve_instance inst;
  inst.path = options.instance;
  // The name is printed in messages, the summary and the tables: escaped.
  inst.name = printable(file.name.empty() ? std::filesystem::path(options.instance).stem().string()
                                          : file.name);
  inst.n = file.n;
  inst.capacity = file.capacity;
  inst.vehicles = file.vehicles;
  inst.limits = file.limits;
  inst.comment = file.comment;
  inst.distance_rule = file.distance_rule;
  inst.integral_distances = file.integral_distances;
  inst.formula = file.formula;
  inst.points = std::move(file.points);
  inst.dist = std::move(file.dist);
  point_rows(inst);
  inst.demand = std::move(file.demand);
  inst.file_node = std::move(file.file_node);
  inst.x = std::move(file.x);
  inst.y = std::move(file.y);
  return inst;
}

}  // namespace

void check_limits_taken(const solve_instance& instance, const solve_options& options) {
  if (instance.limits.duration_limited() && options.method != ils_method)
    throw run_failure(
        instance.path, 0,
        std::string("a route-duration limit (DISTANCE) is taken by ils, the "
                    "default method, not by ") +
            (options.classic ? std::string("--classic")
                             : "--method " + std::string(method_name(options.method))));
}

solve_instance load_instance(const solve_options& options) {
  std::error_code error;
  // Before the reading of a large file, which takes seconds (a VRPLIB file
  // of 100,000 customers has about 3 MB).
  const auto bytes = std::filesystem::file_size(options.instance, error);
  if (!error && bytes >= 3000000)
    note_setup(options, smallest_noted_setup,
               "reading " + options.instance + " (" + std::to_string(bytes / 1000000) + " MB)");
  solve_instance instance = std::filesystem::is_directory(options.instance, error)
                                ? load_folder(options)
                                : load_vrplib(options);
  note_setup(options, instance.n, "read " + std::to_string(instance.n) + " customers");
  prepare_for_runs(instance);
  check_limits_taken(instance, options);
  if (needs_matrix(options.method)) {
    hold_matrix(instance, options.method);
  } else if (instance.rows.empty() && matrix_bytes(instance.n + 1) <= options.search_matrix_bytes) {
    make_matrix(instance);
  }
  return instance;
}

void prepare_for_runs(solve_instance& instance) {
  point_rows(instance);
  if (instance.formula != distance_formula::matrix)
    instance.longest_leg = longest_distance(instance.formula, instance.points);
}

bool needs_matrix(int32_t method) { return method != ils_method; }

void hold_matrix(solve_instance& instance, int32_t method) {
  const int64_t nodes = static_cast<int64_t>(instance.n) + 1;
  if (nodes > largest_matrix_dimension)
    throw run_failure(instance.path, 0,
                      std::to_string(instance.n) + " customers are more than --method " +
                          method_name(method) + " takes, " +
                          std::to_string(largest_matrix_dimension - 1) +
                          " (its distance matrix and its scans of every pair grow with n^2); "
                          "ils, the default method, takes larger instances");
  make_matrix(instance);
  if (instance.fast_distances == nullptr) {
    auto distances = std::make_shared<distance_copy>();
    copy_distances(instance.rows.data(), instance.n + 1, distances.get());
    instance.fast_distances = std::move(distances);
  }
}

void make_matrix(solve_instance& instance) {
  if (instance.dist.empty()) {
    const auto d = static_cast<size_t>(instance.n) + 1;
    instance.dist.assign(d * d, 0.0f);
    for (size_t a = 0; a < d; ++a)
      for (size_t b = a + 1; b < d; ++b)
        instance.dist[a * d + b] = instance.dist[b * d + a] =
            node_distance(instance.formula, instance.points.data(), static_cast<int32_t>(a),
                          static_cast<int32_t>(b));
  }
  point_rows(instance);
}

search_instance search_view(const solve_instance& instance) {
  search_instance view;
  view.n = instance.n;
  view.dist = instance.rows.empty() ? nullptr : instance.rows.data();
  view.demand = instance.demand.data();
  view.capacity = instance.capacity;
  view.points = instance.points.empty() ? nullptr : instance.points.data();
  view.formula = instance.formula;
  view.limits = instance.limits;
  return view;
}

double route_length(const solve_instance& instance, const std::vector<int32_t>& v) {
  double length = 0;
  for (size_t i = 1; i < v.size(); ++i)
    length += static_cast<double>(distance(instance, v[i - 1], v[i]));
  return length;
}

double routes_duration_excess(const solve_instance& instance, const std::vector<int32_t>& v) {
  return route_vector_duration_excess(search_view(instance), v);
}

run_instance run_view(const solve_instance& instance) {
  return {instance.n, instance.rows.data(), instance.demand.data()};
}

}  // namespace cvrp::solve
