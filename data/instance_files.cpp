#include "data/instance_files.h"

#include <cstdio>
#include <string>

#include "data/fatal.h"
#include "data/record_scanner.h"

namespace {

std::FILE* open_instance_file(const char* name) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) fatal_exit("O Arquivo %s nao pode ser aberto.\n", name);
  return file;
}

// A node number of a record, checked against the size of the arrays.
int32_t scan_node(record_scanner& s, int32_t n) {
  const int32_t node = scan_integer(s);
  if (node < 0 || node > n) {
    const std::string what = "no " + std::to_string(node) + " fora do intervalo de 0 a " + std::to_string(n);
    scan_failure(s, what.c_str());
  }
  return node;
}

}  // namespace

void read_distances(const char* name, float** dist, int32_t n) {
  record_scanner s{open_instance_file(name), name};
  while (!scan_at_end(s)) {
    const int32_t from = scan_node(s, n);
    scan_separator(s);
    const int32_t to = scan_node(s, n);
    scan_separator(s);
    dist[from][to] = scan_float(s);
  }
  std::fclose(s.file);
}

void read_demands(const char* name, int32_t* demand, int32_t n) {
  record_scanner s{open_instance_file(name), name};
  while (!scan_at_end(s)) {
    const int32_t node = scan_node(s, n);
    scan_separator(s);
    demand[node] = scan_integer(s);
  }
  std::fclose(s.file);
}
