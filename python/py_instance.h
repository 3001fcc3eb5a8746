// The instance as the module holds it: the front end's instance in memory,
// shared read-only by every solve on it.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "solve/setup/instance.h"

namespace cvrp::python {

struct py_instance {
  std::shared_ptr<const solve::solve_instance> data;  // no matrix where points give the distances
  // `data` with its matrix, made the first time a method that reads one
  // (every one but ils) solves it.
  mutable std::shared_ptr<const solve::solve_instance> with_matrix;

  // The instance as `method` reads it.  Throws a run_failure where the
  // method takes no instance this large.
  const solve::solve_instance& for_method(int32_t method) const;
};

// Instance and read().
void bind_instance(pybind11::module_& m);

// Result, solve() and solve_many().
void bind_solve(pybind11::module_& m);

// Raises the front end's message as the Python exception `type`.
[[noreturn]] void raise_as(PyObject* type, const std::string& message);

}  // namespace cvrp::python
