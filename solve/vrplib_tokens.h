// The lexical side of the VRPLIB reader: "KEY : value" lines, and the
// numbers of a section read as one stream of blank-separated words, however
// the lines wrap.  Every failure carries the line it was found on.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "solve/vrplib_reader.h"

// Thrown by the reading routines, caught where read_vrplib returns.
struct vrplib_error {
  vrplib_message message;
};

struct vrplib_tokens {
  std::istream& in;
  std::vector<vrplib_message>& warnings;
  std::string line;      // the current line, without its line end
  size_t pos = 0;        // the first unread character of `line`
  int32_t line_no = 0;   // 1-based number of `line`; 0 before the first
  bool held = false;     // `line` was looked at and is still to be read
};

// The next key line, blank lines skipped: the key in upper case and the
// value, both trimmed; the rest of a section line ("KEY" alone, or with
// numbers after it) is left for the section.  False at the end of the file.
// A line that is no "KEY : value" (a number outside any section, say) fails.
bool next_entry(vrplib_tokens& t, std::string& key, std::string& value);

// The next number of a section, read across line ends; `what` names it in
// messages.  A missing or malformed number fails.
int64_t next_integer(vrplib_tokens& t, const std::string& what);  // a whole number
double next_real(vrplib_tokens& t, const std::string& what);      // finite
float next_weight(vrplib_tokens& t, const std::string& what);     // finite, >= 0, rounded once

// The value of "KEY : value" as a whole number, or a failure naming the key.
int64_t value_integer(vrplib_tokens& t, const std::string& key, const std::string& value);

// After the last number of a section: fails when its line holds more.
void end_section(vrplib_tokens& t, const std::string& section);

// Skips the lines that start with a number (the data of an unknown section).
void skip_data_lines(vrplib_tokens& t);

// Throws the failure at the current line, at `line`, or at the last line.
[[noreturn]] void fail(const vrplib_tokens& t, const std::string& text);
[[noreturn]] void fail_at(int32_t line, const std::string& text);
[[noreturn]] void fail_at_end(const vrplib_tokens& t, const std::string& text);

// Records a warning at the current line.
void warn(vrplib_tokens& t, const std::string& text);

// True for a key that starts a data section: one ending in "_SECTION".
bool is_section(const std::string& key);

std::string to_upper(std::string text);
