/*
 * Builds the tabu search's console lines in stack buffers and hands each finished text to a single
 * fwrite. The put_ functions chain: each writes at the pointer it receives and returns the
 * position after its last character, with no terminating NUL, so a text's length is the difference
 * of two pointers. Numbers get their digits from put_digits and their blanks from put_padded,
 * except that put_fixed leaves large and non-finite values to snprintf.
 */
#include "tabu/progress_lines.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace cvrp {

namespace {

__extension__ typedef unsigned __int128 wide_unsigned;

// Right-aligns the `length` characters at `text` in `width`, into out.
char* put_padded(char* out, const char* text, int32_t length, int32_t width) {
  // A text longer than width gets no blanks and is never cut, as in printf.
  for (int32_t k = length; k < width; ++k) *out++ = ' ';
  std::memcpy(out, text, static_cast<size_t>(length));
  return out + length;
}

// Writes the decimal digits of x, at least `digits` of them; returns the end.
char* put_digits(char* out, uint64_t x, int32_t digits) {
  char reversed[24];
  int32_t count = 0;
  // Digits come out lowest first and are copied back reversed. The body runs at least once, so 0
  // gives "0"; with digits = 6, 42 gives "000042".
  do {
    reversed[count++] = static_cast<char>('0' + x % 10);
    x /= 10;
  } while (x != 0 || count < digits);
  while (count > 0) *out++ = reversed[--count];
  return out;
}

void print(const char* text, const char* end, run_context& ctx) {
  if (ctx.given.console == nullptr) return;
  const auto size = static_cast<size_t>(end - text);
  if (std::fwrite(text, 1, size, ctx.given.console) != size) note_console_failure(ctx);
}

char* put_text(char* out, const char* text) {
  const size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return out + length;
}

}  // namespace

char* put_fixed(char* out, double x, int32_t width) {
  // Values beyond 2^32, infinities and NaN are rare here: printf has them.
  if (!(std::fabs(x) < 0x1p32)) {
    char text[400];
    const int length = std::snprintf(text, sizeof text, "%*f", width, x);
    // snprintf has already padded to width, so no blanks are added here.
    return put_padded(out, text, length, 0);
  }
  // x = mantissa x 2^-shift exactly; x x 10^6 is then a 128-bit quotient
  // and remainder, rounded half to even.
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  // Taken from the sign bit, not from x < 0, so that -0.0 prints as "-0.000000".
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<int32_t>((bits >> 52) & 0x7ff);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  int32_t shift = 1074;  // subnormals: mantissa x 2^-1074
  if (biased != 0) {
    mantissa |= uint64_t{1} << 52;
    shift = 1075 - biased;  // > 0, as |x| < 2^32
  }
  uint64_t millionths = 0;
  // A shift of 128 or more would be undefined; x is then below 2^-75, which rounds to 0
  // millionths.
  if (shift < 128) {
    const wide_unsigned scaled = static_cast<wide_unsigned>(mantissa) * 1000000u;
    const wide_unsigned quotient = scaled >> shift;
    const wide_unsigned remainder = scaled - (quotient << shift);
    const wide_unsigned half = static_cast<wide_unsigned>(1) << (shift - 1);
    millionths = static_cast<uint64_t>(quotient);
    // A tie goes to the even neighbour: 0.0078125 is 7812.5 millionths and prints as 0.007812,
    // while 0.0234375 is 23437.5 and prints as 0.023438.
    if (remainder > half || (remainder == half && (millionths & 1) != 0)) ++millionths;
  }
  char text[40];
  char* end = text;
  if (negative) *end++ = '-';
  // Split only after rounding, so that a carry reaches the whole part: 0.9999999 gives 1000000
  // millionths, hence 1.000000.
  end = put_digits(end, millionths / 1000000, 1);
  *end++ = '.';
  end = put_digits(end, millionths % 1000000, 6);
  return put_padded(out, text, static_cast<int32_t>(end - text), width);
}

char* put_int(char* out, int64_t x, int32_t width) {
  char text[24];
  char* end = text;
  // Negated in unsigned arithmetic, since -x would overflow for the smallest int64_t.
  const auto magnitude = x < 0 ? 0 - static_cast<uint64_t>(x) : static_cast<uint64_t>(x);
  if (x < 0) *end++ = '-';
  end = put_digits(end, magnitude, 1);
  return put_padded(out, text, static_cast<int32_t>(end - text), width);
}

// Both console lines share one buffer and leave in one write.
void print_move_lines(float delta, int32_t no1, int32_t no2, run_context& ctx) {
  char line[512];
  char* end = put_text(line, "melhor delta = ");
  end = put_fixed(end, static_cast<double>(delta), 4);
  end = put_text(end, "\nno1 = ");
  end = put_int(end, no1, 2);
  end = put_text(end, " no2 = ");
  end = put_int(end, no2, 2);
  end = put_text(end, " \n");
  print(line, end, ctx);
}

void print_best_line(int64_t iter, float fomin, run_context& ctx) {
  char line[512];
  char* end = put_text(line, "iter = ");
  end = put_int(end, iter, 3);
  end = put_text(end, "  ***   fomin = ");
  end = put_fixed(end, static_cast<double>(fomin), 5);
  end = put_text(end, "\n");
  print(line, end, ctx);
}

void print_fo_line(float fo, int64_t without_improvement, run_context& ctx) {
  char line[512];
  char* end = put_text(line, "fo = ");
  end = put_fixed(end, static_cast<double>(fo), 5);
  end = put_text(end, "     iteracoes sem melhora = ");
  end = put_int(end, without_improvement, 5);
  end = put_text(end, "\n");
  print(line, end, ctx);
}

}  // namespace cvrp
