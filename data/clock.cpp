/*
 * Cuts the steady clock's milliseconds to 32 bits and subtracts two such readings as unsigned
 * numbers, so a wrap between them cancels out.
 */
#include "data/clock.h"

#include <chrono>

namespace cvrp {

int32_t read_clock() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

int32_t elapsed_ms(int32_t t0, int32_t reading) {
  // With t0 = 2147483647 and a reading of -2147483646, the unsigned difference is 3; signed
  // subtraction would overflow.
  return static_cast<int32_t>(static_cast<uint32_t>(reading) - static_cast<uint32_t>(t0));
}

}  // namespace cvrp
