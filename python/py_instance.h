// The instance as the module holds it: the front end's instance in memory,
// shared read-only by every solve on it.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "solve/setup/instance.h"

namespace cvrp::python {

struct py_instance {
  std::shared_ptr<const solve::solve_instance> data;
};

// Instance and read().
void bind_instance(pybind11::module_& m);

// Result, solve() and solve_many().
void bind_solve(pybind11::module_& m);

// Raises the front end's message as the Python exception `type`.
[[noreturn]] void raise_as(PyObject* type, const std::string& message);

}  // namespace cvrp::python
