#include "solve/routes/routes.h"

#include <algorithm>

namespace cvrp::solve {

namespace {

void note_membership(solution& s, int32_t r, bool empty, bool infeasible) {
  if (empty)
    s.empty.insert(r);
  else
    s.empty.erase(r);
  if (infeasible)
    s.infeasible.insert(r);
  else
    s.infeasible.erase(r);
}

}  // namespace

solution make_empty_solution(int32_t n, int32_t routes) {
  solution s;
  s.routes.resize(static_cast<size_t>(routes));
  for (route_data& r : s.routes) {
    r.node = {0, 0};
    r.fwd = {0, 0};
    r.bwd = {0, 0};
    r.load = {0, 0};
  }
  s.route_of.assign(static_cast<size_t>(n + 1), -1);
  s.pos_of.assign(static_cast<size_t>(n + 1), 0);
  s.is_dirty.assign(static_cast<size_t>(routes), 0);
  for (int32_t r = 0; r < routes; ++r) s.empty.insert(s.empty.end(), r);
  return s;
}

void set_route(const search_instance& instance, solution& s, int32_t r,
               const std::vector<int32_t>& customers, int64_t stamp) {
  route_data& rd = s.routes[r];
  const size_t m = customers.size() + 2;
  rd.node.resize(m);
  rd.fwd.resize(m);
  rd.bwd.resize(m);
  rd.load.resize(m);
  rd.node[0] = 0;
  rd.node[m - 1] = 0;
  std::copy(customers.begin(), customers.end(), rd.node.begin() + 1);
  rd.fwd[0] = 0;
  rd.bwd[0] = 0;
  rd.load[0] = 0;
  for (size_t p = 1; p < m; ++p) {
    const int32_t a = rd.node[p - 1], b = rd.node[p];
    rd.fwd[p] = rd.fwd[p - 1] + leg(instance, a, b);
    rd.bwd[p] = rd.bwd[p - 1] + leg(instance, b, a);
    rd.load[p] = rd.load[p - 1] + (b == 0 ? 0 : instance.demand[b]);
  }
  for (size_t p = 1; p + 1 < m; ++p) {
    s.route_of[rd.node[p]] = r;
    s.pos_of[rd.node[p]] = static_cast<int32_t>(p);
  }
  rd.stamp = stamp;
  note_membership(s, r, rd.size() == 0,
                  rd.total_load() > instance.capacity ||
                      duration_excess(instance.limits, rd.length(), rd.size()) > 0);
  if (!s.is_dirty[r]) {
    s.is_dirty[r] = 1;
    s.dirty.push_back(r);
  }
}

void copy_routes(const solution& from, solution& to, const std::vector<int32_t>& which) {
  for (int32_t r : which) {
    to.routes[r] = from.routes[r];  // vectors keep their capacity: no allocation once warm
    const route_data& rd = to.routes[r];
    note_membership(to, r, rd.size() == 0, from.infeasible.count(r) > 0);
    for (int32_t p = 1; p <= rd.size(); ++p) {
      to.route_of[rd.node[p]] = r;
      to.pos_of[rd.node[p]] = p;
    }
  }
}

void clear_dirty(solution& s) {
  for (int32_t r : s.dirty) s.is_dirty[r] = 0;
  s.dirty.clear();
}

solution from_route_vector(const search_instance& instance, const std::vector<int32_t>& v,
                           int32_t routes) {
  std::vector<std::vector<int32_t>> cut;
  std::vector<int32_t> current;
  for (size_t p = 1; p < v.size(); ++p) {
    if (v[p] == 0) {
      cut.push_back(current);
      current.clear();
    } else {
      current.push_back(v[p]);
    }
  }
  const int32_t count = std::max(routes, static_cast<int32_t>(cut.size()));
  solution s = make_empty_solution(instance.n, count);
  for (size_t r = 0; r < cut.size(); ++r)
    set_route(instance, s, static_cast<int32_t>(r), cut[r], 0);
  clear_dirty(s);
  return s;
}

std::vector<int32_t> to_route_vector(const solution& s, int32_t routes) {
  std::vector<int32_t> v{0};
  int32_t cuts = 0;
  for (const route_data& r : s.routes) {
    if (r.size() == 0) continue;  // empty routes go to the end as padding
    v.insert(v.end(), r.node.begin() + 1, r.node.end());
    ++cuts;
  }
  const int32_t total = std::max(routes, static_cast<int32_t>(s.routes.size()));
  for (; cuts < total; ++cuts) v.push_back(0);
  return v;
}

double total_length(const solution& s) {
  double sum = 0;
  for (const route_data& r : s.routes) sum += r.length();
  return sum;
}

int64_t total_overload(const solution& s, int32_t capacity) {
  int64_t sum = 0;
  for (const int32_t r : s.infeasible) sum += std::max(0, s.routes[r].total_load() - capacity);
  return sum;
}

double total_duration_excess(const solution& s, const route_limits& limits) {
  double sum = 0;
  for (const int32_t r : s.infeasible)
    sum += duration_excess(limits, s.routes[r].length(), s.routes[r].size());
  return sum;
}

double route_vector_length(const search_instance& instance, const std::vector<int32_t>& v) {
  double sum = 0;
  for (size_t p = 1; p < v.size(); ++p) sum += leg(instance, v[p - 1], v[p]);
  return sum;
}

double route_vector_duration_excess(const search_instance& instance, std::span<const int32_t> v) {
  if (!instance.limits.duration_limited()) return 0;
  double excess = 0, length = 0;
  int32_t customers = 0;
  for (size_t i = 1; i < v.size(); ++i) {
    length += leg(instance, v[i - 1], v[i]);
    if (v[i] != 0) {
      ++customers;
      continue;
    }
    excess += duration_excess(instance.limits, length, customers);  // a route ends at the depot
    length = 0;
    customers = 0;
  }
  return excess;
}

}  // namespace cvrp::solve
