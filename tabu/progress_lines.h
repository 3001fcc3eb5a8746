// The tabu search's lines on the console.  The search prints three or four
// lines an iteration; with the fast evaluation printf's conversions would
// take a fair share of its time, so the lines are formatted here, byte for
// byte as console_print would print them with the formats in the comments.
#pragma once

#include <cstdint>

#include "data/run_context.h"

namespace cvrp {

// "melhor delta = %4f\n" and "no1 = %2d no2 = %2d \n".
void print_move_lines(float delta, int32_t no1, int32_t no2, run_context& ctx);

// "iter = %3d  ***   fomin = %5f\n"; the count in 64 bits ("%3lld"), the
// same text as "%3d" below 2^31.
void print_best_line(int64_t iter, float fomin, run_context& ctx);

// "fo = %5f     iteracoes sem melhora = %5d\n".
void print_fo_line(float fo, int64_t without_improvement, run_context& ctx);

// Writes x as printf's "%<width>f" does (six decimals, rounded half to even
// from x's exact binary value, as glibc rounds); returns the end.  `out`
// has room for 400 characters (a double's largest takes 317).
char* put_fixed(char* out, double x, int32_t width);

// Writes x as printf's "%<width>lld" does; returns the end.
char* put_int(char* out, int64_t x, int32_t width);

}  // namespace cvrp
