#include "data/record_scanner.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "data/fatal.h"

namespace cvrp {

namespace {

constexpr int end_of_file = EOF;

// The longest number text accepted; a longer run of digits is no distance
// or demand that anyone wrote, and the bound keeps a file of digits from
// growing the text without end.
constexpr std::size_t longest_number = 100;

// The text of one number as it was read, for the conversion and messages.
struct number_text {
  char chars[longest_number + 1];
  std::size_t size = 0;
  const char* c_str() {
    chars[size] = '\0';
    return chars;
  }
};

int peek(record_scanner& s) {
  if (s.at == s.end) {
    s.at = 0;
    s.end = std::fread(s.buffer, 1, sizeof s.buffer, s.file);
    // A read error is no end of file: a directory, or a failing disk,
    // would otherwise pass for an empty file.
    if (s.end == 0 && std::ferror(s.file)) scan_failure(s, "o arquivo nao pode ser lido");
    if (s.end == 0) return end_of_file;
  }
  return s.buffer[s.at];
}

// Takes the character that peek has just shown.
int take(record_scanner& s) {
  const int c = s.buffer[s.at++];
  if (c == '\n') ++s.line;
  return c;
}

bool is_space(int c) { return c != end_of_file && std::isspace(c); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

void skip_space(record_scanner& s) {
  while (is_space(peek(s))) take(s);
}

// Words for the character that did not match, as the messages show it.
std::string describe(int c) {
  if (c == end_of_file) return "o fim do arquivo";
  if (c == '\n' || c == '\r') return "o fim da linha";
  char text[32];
  if (c < 0x80 && std::isprint(c))
    std::snprintf(text, sizeof text, "'%c'", c);
  else
    std::snprintf(text, sizeof text, "o byte 0x%02X", static_cast<unsigned>(c));
  return text;
}

[[noreturn]] void expected(const record_scanner& s, const char* what, int found) {
  const std::string message = std::string("esperava ") + what + ", encontrou " + describe(found);
  scan_failure(s, message.c_str());
}

void append(record_scanner& s, number_text& text) {
  if (text.size == longest_number) scan_failure(s, "numero longo demais");
  text.chars[text.size++] = static_cast<char>(take(s));
}

// Appends the digits that follow; returns how many there were.
std::size_t take_digits(record_scanner& s, number_text& text) {
  std::size_t count = 0;
  for (; is_digit(peek(s)); ++count) append(s, text);
  return count;
}

void take_sign(record_scanner& s, number_text& text) {
  if (peek(s) == '+' || peek(s) == '-') append(s, text);
}

}  // namespace

void scan_failure(const record_scanner& s, const char* what) {
  fatal_exit(s.ctx, "Erro no arquivo %s, linha %lld: %s\n", s.name, static_cast<long long>(s.line),
             what);
}

bool scan_at_end(record_scanner& s) {
  skip_space(s);
  return peek(s) == end_of_file;
}

int32_t scan_integer(record_scanner& s) {
  skip_space(s);
  number_text text;
  take_sign(s, text);
  if (!is_digit(peek(s))) expected(s, "um numero inteiro", peek(s));
  take_digits(s, text);
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
    scan_failure(s, ("o numero " + std::string(text.c_str()) + " nao cabe em 32 bits").c_str());
  return static_cast<int32_t>(value);
}

float scan_float(record_scanner& s) {
  skip_space(s);
  number_text text;
  take_sign(s, text);
  std::size_t digits = take_digits(s, text);
  if (peek(s) == '.') {
    append(s, text);
    digits += take_digits(s, text);
  }
  if (digits == 0) expected(s, "um numero", peek(s));
  if (peek(s) == 'e' || peek(s) == 'E') {
    append(s, text);
    take_sign(s, text);
    if (!is_digit(peek(s))) expected(s, "os algarismos do expoente", peek(s));
    take_digits(s, text);
  }
  // strtof rounds the decimal text to single precision in one step, as the
  // "%f" conversion does; going through double could round twice.
  const float value = std::strtof(text.c_str(), nullptr);
  if (!std::isfinite(value))
    scan_failure(
        s, ("o numero " + std::string(text.c_str()) + " nao cabe em precisao simples").c_str());
  return value;
}

void scan_separator(record_scanner& s) {
  if (peek(s) != ',') expected(s, "',' logo apos o numero", peek(s));
  take(s);
  skip_space(s);
}

void scan_record_end(record_scanner& s) {
  const int c = peek(s);
  if (c != end_of_file && !is_space(c)) expected(s, "o fim do registro", c);
}

}  // namespace cvrp
