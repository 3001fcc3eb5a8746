// The files that cvrp-solve writes whole at the end of a run: the .sol file
// and the pictures.
#pragma once

#include <string>

// Writes `text` to `path` through a temporary file renamed over it, so that
// a failed write leaves an earlier file whole.  Throws a run_failure
// "cannot write <path>: <reason>" when it cannot be written.
void write_text_file(const std::string& path, const std::string& text);
