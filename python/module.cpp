// The Python module cvrp (its compiled part, cvrp._cvrp): the front end's
// library of cvrp-solve, called in process.
#include <pybind11/pybind11.h>

#include "python/docstrings.h"
#include "python/py_instance.h"

PYBIND11_MODULE(_cvrp, m) {
  m.doc() = cvrp::python::docs::module;
  cvrp::python::bind_instance(m);
  cvrp::python::bind_solve(m);
}
