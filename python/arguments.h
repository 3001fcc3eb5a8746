// The module's reading of its keyword arguments: a wrong type raises
// TypeError and a number outside the argument's range ValueError, each
// naming the argument.  An integer is anything with __index__ (a NumPy
// integer too), a number anything float() takes as a real number (NumPy's
// floats too); bool is neither, so that a flag given in a number's place is
// told rather than read as 0 or 1.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

namespace cvrp::python {

// The Python int that `value` stands for; TypeError "<name> must be
// <expected>, not <type>" when it stands for none.
pybind11::int_ whole_number(const pybind11::handle& value, const char* name,
                            const char* expected = "an integer");

// `value` as an integer in low..high; ValueError "<name>=<value> is out of
// range: <low>..<high>" outside it, however large.
int64_t integer_in(const pybind11::handle& value, const char* name, int64_t low, int64_t high,
                   const char* expected = "an integer");

// `value` as a double in low..high, which a NaN is not; ValueError outside
// it, as for integers (an int too large for a double too).
double number_in(const pybind11::handle& value, const char* name, double low, double high,
                 const char* expected = "a number");

// A str, bytes or os.PathLike, as the file system's bytes (os.fsencode's).
std::string path_text(const pybind11::handle& value, const char* name);

// `value` is the str `word`.
bool is_word(const pybind11::handle& value, const char* word);

// "<name> must be <expected>, not <type>" (with the text of a str), as
// TypeError.
[[noreturn]] void refuse_type(const pybind11::handle& value, const char* name,
                              const char* expected);

}  // namespace cvrp::python
