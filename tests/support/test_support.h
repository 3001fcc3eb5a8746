// Helpers shared by the tests: scratch folders inside the build tree, whole
// files as strings, the console captured, and executables run in a folder.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A fresh, empty folder for one test, below the build tree.
std::string scratch_dir(const std::string& name);

// The folder of the test data (tests/data in the source tree).
std::string test_data_dir();

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool file_exists(const std::string& path);
std::vector<std::string> split_lines(const std::string& text);

// Copies the reference instance (distancia.dat, demanda.dat) into `dir`.
void copy_reference_instance(const std::string& dir);

// Points this thread's console at a temporary file while it lives.
class captured_console {
 public:
  captured_console();
  ~captured_console();
  captured_console(const captured_console&) = delete;
  captured_console& operator=(const captured_console&) = delete;
  std::string text() const;  // everything printed so far

 private:
  std::FILE* file_;
};

struct command_result {
  int status;          // the exit status, or -1 when the command did not exit
  std::string output;  // what it printed on standard output
};

// Runs a shell command in `dir` and collects its standard output (standard
// error goes to the file "stderr.txt" in `dir`).
command_result run_in(const std::string& dir, const std::string& command);

// The MD5 digest of a string, in hex, by the system's md5sum.
std::string md5_of(const std::string& text);

// Quotes a word for the shell.
std::string shell_quote(const std::string& word);
