#include "data/record_scanner.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "data/fatal.h"

namespace {

// The longest number text accepted; a longer run of digits is no distance
// or demand that anyone wrote.
constexpr std::size_t longest_number = 100;

int peek(record_scanner& s) {
  const int c = std::getc(s.file);
  if (c != EOF) std::ungetc(c, s.file);
  return c;
}

int take(record_scanner& s) {
  const int c = std::getc(s.file);
  if (c == '\n') ++s.line;
  return c;
}

void skip_space(record_scanner& s) {
  int c;
  while ((c = peek(s)) != EOF && std::isspace(c)) take(s);
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Words for the character that did not match, as the messages show it.
std::string describe(int c) {
  if (c == EOF) return "o fim do arquivo";
  if (c == '\n' || c == '\r') return "o fim da linha";
  char text[32];
  if (std::isprint(c)) std::snprintf(text, sizeof text, "'%c'", c);
  else std::snprintf(text, sizeof text, "o byte 0x%02X", static_cast<unsigned>(c));
  return text;
}

[[noreturn]] void expected(const record_scanner& s, const char* what, int found) {
  const std::string message = std::string("esperava ") + what + ", encontrou " + describe(found);
  scan_failure(s, message.c_str());
}

// Appends the digits that follow; returns how many there were.
std::size_t take_digits(record_scanner& s, std::string& text) {
  std::size_t count = 0;
  for (; is_digit(peek(s)); ++count) {
    text.push_back(static_cast<char>(take(s)));
    if (text.size() > longest_number) scan_failure(s, "numero longo demais");
  }
  return count;
}

void take_sign(record_scanner& s, std::string& text) {
  if (peek(s) == '+' || peek(s) == '-') text.push_back(static_cast<char>(take(s)));
}

}  // namespace

void scan_failure(const record_scanner& s, const char* what) {
  fatal_exit("Erro no arquivo %s, linha %d: %s\n", s.name, s.line, what);
}

bool scan_at_end(record_scanner& s) {
  skip_space(s);
  return peek(s) == EOF;
}

int32_t scan_integer(record_scanner& s) {
  skip_space(s);
  std::string text;
  take_sign(s, text);
  if (!is_digit(peek(s))) expected(s, "um numero inteiro", peek(s));
  take_digits(s, text);
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
    scan_failure(s, ("o numero " + text + " nao cabe em 32 bits").c_str());
  return static_cast<int32_t>(value);
}

float scan_float(record_scanner& s) {
  skip_space(s);
  std::string text;
  take_sign(s, text);
  std::size_t digits = take_digits(s, text);
  if (peek(s) == '.') {
    text.push_back(static_cast<char>(take(s)));
    digits += take_digits(s, text);
  }
  if (digits == 0) expected(s, "um numero", peek(s));
  if (peek(s) == 'e' || peek(s) == 'E') {
    text.push_back(static_cast<char>(take(s)));
    take_sign(s, text);
    if (!is_digit(peek(s))) expected(s, "os algarismos do expoente", peek(s));
    take_digits(s, text);
  }
  // strtof rounds the decimal text to single precision in one step, as the
  // "%f" conversion does; going through double could round twice.
  errno = 0;
  const float value = std::strtof(text.c_str(), nullptr);
  if (!std::isfinite(value))
    scan_failure(s, ("o numero " + text + " nao cabe em precisao simples").c_str());
  return value;
}

void scan_separator(record_scanner& s) {
  if (peek(s) != ',') expected(s, "',' logo apos o numero", peek(s));
  take(s);
  skip_space(s);
}
