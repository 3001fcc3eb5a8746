/*
 * Reads the two instance files into arrays that the caller owns and has sized. Opening yields an
 * owning handle or does not return; a loop then scans one record per pass until only white space
 * is left, and stores the value once the record has matched. The scanner reports mismatches
 * through the same context that decides how a failed opening ends.
 */
#include "data/instance_files.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "data/fatal.h"
#include "data/record_scanner.h"

namespace cvrp {

namespace {

// Lets the unique_ptr close the file on every way out of a scope, a thrown run_failure included.
struct file_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using open_file = std::unique_ptr<std::FILE, file_closer>;

open_file open_instance_file(const char* name, const run_context* ctx) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) {
    // The built-in program gives the reason on standard error; its
    // standard output keeps the message alone.
    if (ctx == nullptr || ctx->given.failures == failure_mode::exit)
      std::fprintf(stderr, "cvrp: %s: cannot be opened: %s\n", name, std::strerror(errno));
    fatal_exit(ctx, "O Arquivo %s nao pode ser aberto.\n", name);
  }
  // Never holds null: fatal_exit above does not return.
  return open_file(file);
}

// A node number of a record, checked against the size of the arrays.
int32_t scan_node(record_scanner& s, int32_t n) {
  const int32_t node = scan_integer(s);
  // Both ends are valid because the arrays have n + 1 entries: with n = 3, nodes 0 to 3 pass and 4
  // fails.
  if (node < 0 || node > n) {
    const std::string what =
        "no " + std::to_string(node) + " fora do intervalo de 0 a " + std::to_string(n);
    scan_failure(s, what.c_str());
  }
  return node;
}

}  // namespace

void check_instance_files(const char* distances, const char* demands) {
  // The returned handle is a temporary, so the file is closed again at the end of this statement.
  // The null context makes a failure exit the process.
  open_instance_file(distances, nullptr);
  open_instance_file(demands, nullptr);
}

void read_distances_from(std::FILE* file, const char* name, float** dist, int32_t n,
                         const run_context* ctx) {
  record_scanner s{file, name, ctx};
  while (!scan_at_end(s)) {
    const int32_t from = scan_node(s, n);
    scan_separator(s);
    const int32_t to = scan_node(s, n);
    scan_separator(s);
    const float distance = scan_float(s);
    scan_record_end(s);
    // Stored only after the record's end has matched, so a broken record changes no entry, while
    // the records before it stay stored.
    dist[from][to] = distance;
  }
}

void read_demands_from(std::FILE* file, const char* name, int32_t* demand, int32_t n,
                       const run_context* ctx) {
  record_scanner s{file, name, ctx};
  while (!scan_at_end(s)) {
    const int32_t node = scan_node(s, n);
    scan_separator(s);
    const int32_t value = scan_integer(s);
    scan_record_end(s);
    demand[node] = value;
  }
}

void read_distances(const char* name, float** dist, int32_t n, const run_context* ctx) {
  // The handle outlives the scan and closes the file even when a failure is raised in the middle
  // of it.
  const open_file file = open_instance_file(name, ctx);
  read_distances_from(file.get(), name, dist, n, ctx);
}

void read_demands(const char* name, int32_t* demand, int32_t n, const run_context* ctx) {
  const open_file file = open_instance_file(name, ctx);
  read_demands_from(file.get(), name, demand, n, ctx);
}

}  // namespace cvrp
