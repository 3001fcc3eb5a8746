// Reads the records of the instance files field by field, with the matching
// rules of the "%d, %d, %f" formats: white space before a number is skipped,
// a comma must follow the number at once, and the blank after a comma takes
// any run of white space or none.  Unlike a bare scanf loop it knows the line
// it is on and stops at the first thing that does not match, so a broken
// file is reported where it is broken instead of being read forever.
//
// The scanner reads the file in blocks of its own, so a file is read once,
// straight through, whatever its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "data/run_context.h"

namespace cvrp {

struct record_scanner {
  std::FILE* file;
  const char* name;        // the file name, for messages
  const run_context* ctx;  // what a failure does
  int64_t line = 1;        // the line of the next unread character
  // The block read last; buffer[at..end) is not yet scanned.
  unsigned char buffer[16384] = {};
  std::size_t at = 0;
  std::size_t end = 0;
};

// Skips white space; true when the end of the file follows it.
bool scan_at_end(record_scanner& s);

// The next field, white space before it skipped.  Each ends the process with
// a message naming the file and the line when the field does not match.
int32_t scan_integer(record_scanner& s);
float scan_float(record_scanner& s);

// The literal ", " of the formats: a comma at once, then any white space.
void scan_separator(record_scanner& s);

// The end of a record: white space or the end of the file must follow its
// last number (records are separated by white space), so "3,5" or "3.5x"
// is reported at the record that holds it.
void scan_record_end(record_scanner& s);

// Ends the process with "Erro no arquivo <name>, linha <line>: <what>".
[[noreturn]] void scan_failure(const record_scanner& s, const char* what);

}  // namespace cvrp
