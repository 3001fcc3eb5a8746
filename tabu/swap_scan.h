// What every scan of the swap neighbourhood gives when no move is admissible,
// the reference scan (tabu/tabu_search.h) and the fast one (tabu/fast_scan.h)
// alike.
#pragma once

namespace cvrp {

// The delta that marks "no admissible move": 2^31 in single precision.
constexpr float no_admissible_move = 2147483648.0f;

}  // namespace cvrp
