#include "model/swap_row.h"

#include <cstddef>
#include <cstring>

#include "model/row_kernels.h"

namespace cvrp {

namespace {

using row_kernels::at;
using row_kernels::padding;
using row_kernels::tail_offset;

// Fills row p and column p of the table from v.
void follow_position(const int32_t* v, const distance_copy& d, int32_t p, position_distances* t) {
  const std::size_t stride = at(t->stride);
  const float* from_p = d.by_row.data() + at(v[p]) * at(d.nodes);
  const float* to_p = d.by_column.data() + at(v[p]) * at(d.nodes);
  for (int32_t q = 0; q < t->m; ++q) {
    t->forward[at(p) * stride + at(q)] = from_p[v[q]];
    t->forward[at(q) * stride + at(p)] = to_p[v[q]];
  }
  if (t->backward.empty()) return;
  for (int32_t q = 0; q < t->m; ++q) {
    t->backward[at(p) * stride + at(q)] = to_p[v[q]];
    t->backward[at(q) * stride + at(p)] = from_p[v[q]];
  }
}

// Zeros the tail's legs before i + 2.
void ready_tail(const vector_evaluation& e, int32_t i, swap_row* r) {
  float* tail = r->tail_legs.data() + tail_offset;
  if (i < r->tail_row) {
    for (int32_t l = 1; l <= e.m - 1; ++l) tail[l] = e.leg[at(l)];
    r->tail_row = 0;
  }
  for (int32_t l = r->tail_row + 1; l < i + 2; ++l) tail[l] = 0.0f;
  r->tail_row = i;
}

}  // namespace

void start_position_tables(swap_row* r, bool symmetric) {
  position_distances& t = r->table;
  t.forward.assign(at(t.m) * at(t.stride), 0.0f);
  t.backward.clear();
  if (!symmetric) t.backward.assign(at(t.m) * at(t.stride), 0.0f);
  t.entries.assign(at(t.m), -1);
}

void start_swap_row(int32_t m, swap_row* r, bool tables) {
  position_distances& t = r->table;
  t.m = m;
  t.stride = m + padding + 2;
  t.forward.clear();
  t.backward.clear();
  t.entries.clear();
  if (tables) start_position_tables(r);
  r->tail_legs.assign(at(m + padding + 2 * tail_offset), 0.0f);
  r->tail_row = 0;
  for (std::vector<int32_t>* n : {&r->load, &r->load_before, &r->over, &r->over_before})
    n->assign(at(m + padding), 0);
  r->penalty.assign(at(m + padding), 0);
  r->delta.assign(at(m + padding), 0.0f);
}

void start_rows(const int32_t* v, const distance_copy& d, const vector_evaluation& e, swap_row* r) {
  position_distances& t = r->table;
  for (int32_t p = 0; p < t.m && !t.entries.empty(); ++p) {
    if (t.entries[at(p)] == v[p]) continue;
    t.entries[at(p)] = v[p];
    follow_position(v, d, p, &t);
  }
  const route_loads& routes = e.routes;
  for (int32_t p = 0; p < t.m; ++p) {
    const int32_t route = routes.route[at(p)];
    const bool closes = routes.marker[at(p)] != 0 && p > 0;
    r->load[at(p)] = routes.load[at(route)];
    r->over[at(p)] = routes.over[at(route)];
    r->load_before[at(p)] = closes ? routes.load[at(route - 1)] : 0;
    r->over_before[at(p)] = closes ? routes.over[at(route - 1)] : 0;
  }
  r->tail_row = t.m;  // the next row copies the legs afresh
}

namespace {

// The kernels for AVX2 (eight lanes) and for the baseline (four).
__attribute__((target("avx2"))) const float* deltas_avx2(const vector_evaluation& e, int32_t i,
                                                         int32_t penalty_weight, float fo,
                                                         swap_row* r) {
  return row_kernels::row_deltas<8>(e, i, penalty_weight, fo, r);
}

const float* deltas_baseline(const vector_evaluation& e, int32_t i, int32_t penalty_weight,
                             float fo, swap_row* r) {
  return row_kernels::row_deltas<4>(e, i, penalty_weight, fo, r);
}

}  // namespace

const float* swap_row_deltas(const vector_evaluation& e, int32_t i, int32_t penalty_weight,
                             float fo, swap_row* r) {
  ready_tail(e, i, r);
  return r->baseline || !avx2_available() ? deltas_baseline(e, i, penalty_weight, fo, r)
                                          : deltas_avx2(e, i, penalty_weight, fo, r);
}

}  // namespace cvrp
