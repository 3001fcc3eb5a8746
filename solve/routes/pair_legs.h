// The legs that the moves of one customer u and one neighbour v read,
// each computed once for the pair.  The families between two routes read
// the same few legs many times over (the nodes within two places of u
// against those around v, and the legs that close u's strings), and on
// large instances each leg is a square root.  A leg's value is the same
// whoever asks, so the moves price exactly as with leg() itself.
#pragma once

#include <cstdint>

#include "solve/routes/routes.h"

namespace cvrp::solve {

class pair_legs {
 public:
  // The legs of u and v (customers of two different routes of s); forgets
  // those of the last pair unless it is this one, and u's own unless u is
  // the same.  The solution must not change while one u is scanned.
  void begin(const search_instance& inst, const solution& s, int32_t u, int32_t v) {
    if (u != u_id_) {
      inst_ = &inst;
      u_id_ = u;
      u_ = s.routes[s.route_of[u]].node.data() + s.pos_of[u];
      u_known_ = 0;
      // Distances computed from points are symmetric to the bit
      // (distance_formulas.h): a leg and its reverse share a slot.
      symmetric_ = inst.dist == nullptr;
      v_id_ = -1;
    }
    if (v != v_id_) {
      v_id_ = v;
      v_ = s.routes[s.route_of[v]].node.data() + s.pos_of[v];
      pair_known_ = 0;
    }
  }

  // The leg from the node du places after u (-2..3) to the node dv after v
  // (-1..4).  Only the exchanges of strings of 3 reach du 3 or dv 4, each
  // such leg about once a pair: those are not kept.
  double u_to_v(int32_t du, int32_t dv) {
    if (du > 2 || dv > 3) return leg(*inst_, u_[du], v_[dv]);
    return pair(slot(du, dv), u_[du], v_[dv]);
  }
  // The leg from the node dv places after v (-1..4) to the node du after u (-2..3).
  double v_to_u(int32_t dv, int32_t du) {
    if (du > 2 || dv > 3) return leg(*inst_, v_[dv], u_[du]);
    return pair(symmetric_ ? slot(du, dv) : reverse_slots + slot(du, dv), v_[dv], u_[du]);
  }
  // The leg from the node dv places after v (-1..0) to the next one.
  double along_v(int32_t dv) { return pair(along_v_slots + dv + 1, v_[dv], v_[dv + 1]); }
  // The leg from v's predecessor to its successor.
  double across_v() { return pair(across_v_slot, v_[-1], v_[1]); }
  // The leg from the node du places after u (-1..0) to the next one.
  double along_u(int32_t du) { return own(along_u_slots + du + 1, u_[du], u_[du + 1]); }
  // The leg from the node d1 places after u to the one d2 places after it
  // (-3 <= d1 < 0 < d2 <= 3): what closes the gap a string between them leaves.
  double across_u(int32_t d1, int32_t d2) {
    return own(static_cast<int32_t>((d1 + 3) * 4 + d2), u_[d1], u_[d2]);
  }

 private:
  static constexpr int32_t reverse_slots = 25, along_v_slots = 50, across_v_slot = 52;
  static constexpr int32_t along_u_slots = 12;
  static int32_t slot(int32_t du, int32_t dv) { return (du + 2) * 5 + dv + 1; }

  double pair(int32_t k, int32_t a, int32_t b) {
    if (!(pair_known_ >> k & 1)) {
      pair_known_ |= uint64_t{1} << k;
      pair_value_[k] = leg(*inst_, a, b);
    }
    return pair_value_[k];
  }
  double own(int32_t k, int32_t a, int32_t b) {
    if (!(u_known_ >> k & 1)) {
      u_known_ |= uint32_t{1} << k;
      u_value_[k] = leg(*inst_, a, b);
    }
    return u_value_[k];
  }

  const search_instance* inst_ = nullptr;
  int32_t u_id_ = -1, v_id_ = -1;
  const int32_t* u_ = nullptr;  // u's place in its route's nodes
  const int32_t* v_ = nullptr;  // v's
  bool symmetric_ = false;
  uint64_t pair_known_ = 0;  // bit k: pair_value_[k] holds its leg
  uint32_t u_known_ = 0;
  double pair_value_[53];
  double u_value_[14];
};

}  // namespace cvrp::solve
