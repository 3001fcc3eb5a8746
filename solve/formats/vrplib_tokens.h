// The lexical side of the VRPLIB reader: "KEY : value" lines, and the
// numbers of a section read as one stream of blank-separated words, however
// the lines wrap.  Every failure carries the line it was found on.
//
// Lines end at LF, CRLF or a lone CR; a UTF-8 byte order mark before the
// first line is skipped; a line whose first non-blank character is '#' is a
// comment, read as a blank line.  Reads are bounded: a line longer than
// longest_line, or a file longer than its DIMENSION can need, fails at once,
// so that a device or a huge wrong file is refused without filling memory.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "solve/formats/vrplib_types.h"

namespace cvrp::solve {

// The longest line read, in bytes (without its line end).
constexpr size_t longest_line = size_t{1} << 20;

// The bytes a file may hold before its DIMENSION is known, and beyond what
// its numbers need once it is: room for any header and comment.
constexpr int64_t header_bytes = int64_t{16} << 20;

// The bytes allowed for each number a file of a given DIMENSION can need
// (its numbers, blanks and line ends; far more than any real file uses).
constexpr int64_t bytes_per_number = 64;

struct vrplib_tokens {
  std::istream& in;
  std::vector<vrplib_message>& warnings;
  std::string line;                   // the current line, without its line end
  size_t pos = 0;                     // the first unread character of `line`
  int32_t line_no = 0;                // 1-based number of `line`; 0 before the first
  bool held = false;                  // `line` was looked at and is still to be read
  int64_t bytes = 0;                  // bytes read so far, line ends included
  int64_t byte_limit = header_bytes;  // see limit_to_dimension
};

// Bounds the file's length by what `dimension` nodes can need: the header,
// and bytes_per_number for each number of a full matrix, the coordinates,
// the demands, the depots and as many again for sections that are skipped.
void limit_to_dimension(vrplib_tokens& t, int64_t dimension);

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

// The finite number of a "KEY : value" line.
double value_real(vrplib_tokens& t, const std::string& key, const std::string& value);

// True where a section of no fixed length ends: at the end of the file, or
// at a line that starts with a keyword (left for next_entry).
bool section_ends(vrplib_tokens& t);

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

}  // namespace cvrp::solve
