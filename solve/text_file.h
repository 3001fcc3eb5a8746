// The files that cvrp-solve writes whole at the end of a run: the .sol file
// and the pictures.
#pragma once

#include <string>

// Writes `text` to `path` through a temporary file renamed over it, so that
// the file is whole or absent.  Throws a run_failure naming the file and the
// system's reason when it cannot be written.
void write_text_file(const std::string& path, const std::string& text);
