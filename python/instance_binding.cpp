#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/fatal.h"
#include "python/arguments.h"
#include "python/docstrings.h"
#include "python/py_instance.h"
#include "solve/formats/vrplib_types.h"
#include "solve/setup/instance_arrays.h"

namespace py = pybind11;

namespace cvrp::python {

namespace {

solve::distance_rounding rounding_of(const std::string& words) {
  if (words == "nearest") return solve::distance_rounding::nearest;
  if (words == "none") return solve::distance_rounding::none;
  raise_as(PyExc_ValueError, "round must be 'nearest' or 'none', not '" + words + "'");
}

py_instance shared(solve::solve_instance&& instance) {
  return {std::make_shared<const solve::solve_instance>(std::move(instance)), nullptr};
}

// A file that is not there is FileNotFoundError; any other refusal of the
// reader is ValueError.  Both say the reader's message.
py_instance read(const std::filesystem::path& file, const std::string& round,
                 std::optional<int32_t> capacity, std::optional<int32_t> customers) {
  const std::string path = file.string();
  solve::solve_options options;
  options.instance = path;
  options.rounding = rounding_of(round);
  std::error_code error;
  const bool folder = std::filesystem::is_directory(path, error);
  if (folder && !capacity) raise_as(PyExc_ValueError, path + ": a folder instance needs capacity=");
  if (!folder && (capacity || customers))
    raise_as(PyExc_ValueError,
             path + ": capacity= and customers= apply to a folder; a VRPLIB file gives them");
  options.capacity = capacity;
  options.n = customers;
  options.method = solve::ils_method;  // no matrix: for_method makes it where a method needs it
  try {
    py::gil_scoped_release release;  // a large file takes a while
    return shared(solve::load_instance(options));
  } catch (const run_failure& e) {  // the GIL is held again here
    raise_as(std::filesystem::exists(path, error) ? PyExc_ValueError : PyExc_FileNotFoundError,
             e.what());
  }
}

py_instance from_arrays(std::vector<int64_t> demands, int64_t capacity,
                        std::optional<std::vector<std::vector<double>>> coordinates,
                        std::optional<std::vector<std::vector<double>>> distances, int64_t depot,
                        const std::string& round, const std::string& name,
                        std::optional<double> duration_limit, double service_time) {
  solve::instance_arrays arrays;
  arrays.name = name;
  arrays.demands = std::move(demands);
  arrays.capacity = capacity;
  if (coordinates) arrays.coordinates = std::move(*coordinates);
  if (distances) arrays.distances = std::move(*distances);
  arrays.depot = depot;
  arrays.rounding = rounding_of(round);
  if (duration_limit) arrays.limits.duration = *duration_limit;
  arrays.limits.service_time = service_time;
  try {
    solve::solve_instance instance = solve::instance_from_arrays(arrays);
    // As a file's: a matrix where ils reads it faster than it computes it.
    if (instance.rows.empty() &&
        solve::matrix_bytes(instance.n + 1) <= solve::solve_options{}.search_matrix_bytes)
      solve::make_matrix(instance);
    return shared(std::move(instance));
  } catch (const run_failure& e) {
    raise_as(PyExc_ValueError, e.what());
  }
}

py::object coordinates_of(const py_instance& self) {
  const solve::solve_instance& i = *self.data;
  if (i.x.empty()) return py::none();
  py::list points;
  for (size_t k = 0; k < i.x.size(); ++k) points.append(py::make_tuple(i.x[k], i.y[k]));
  return points;
}

std::vector<std::vector<double>> distances_of(const py_instance& self) {
  const solve::solve_instance& i = *self.data;
  const auto d = static_cast<size_t>(i.n) + 1;
  // As Python lists a matrix takes some 32 bytes an entry: 3.2 GB at the
  // largest size the matrix methods take, and more than any machine beyond.
  if (d > static_cast<size_t>(solve::largest_matrix_dimension))
    raise_as(PyExc_ValueError, "distances of " + std::to_string(d) +
                                   " nodes are not given as lists above " +
                                   std::to_string(solve::largest_matrix_dimension) +
                                   " nodes; distance(i, j) gives any one of them");
  std::vector<std::vector<double>> rows(d, std::vector<double>(d));
  for (size_t a = 0; a < d; ++a)
    for (size_t b = 0; b < d; ++b)
      rows[a][b] =
          static_cast<double>(solve::distance(i, static_cast<int32_t>(a), static_cast<int32_t>(b)));
  return rows;
}

// A node given as an integer; IndexError beyond the nodes, however far.
int32_t node_of(const py_instance& self, const py::object& node, const char* name) {
  const py::int_ whole = whole_number(node, name);
  int overflow = 0;
  const long long k = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
  if (overflow != 0 || k < 0 || k > self.data->n)
    throw py::index_error("nodes are 0 (the depot) to " + std::to_string(self.data->n));
  return static_cast<int32_t>(k);
}

double distance(const py_instance& self, const py::object& from, const py::object& to) {
  return static_cast<double>(
      solve::distance(*self.data, node_of(self, from, "from_node"), node_of(self, to, "to_node")));
}

std::string repr(const py_instance& self) {
  const solve::solve_instance& i = *self.data;
  return "<cvrp.Instance " + i.name + ": " + std::to_string(i.n) + " customers, capacity " +
         std::to_string(i.capacity) + ">";
}

}  // namespace

const solve::solve_instance& py_instance::for_method(int32_t method) const {
  if (!solve::needs_matrix(method) || !data->rows.empty()) return *data;
  if (with_matrix == nullptr) {
    auto copy = std::make_shared<solve::solve_instance>(*data);
    solve::hold_matrix(*copy, method);
    with_matrix = std::move(copy);
  }
  return *with_matrix;
}

void raise_as(PyObject* type, const std::string& message) {
  PyErr_SetString(type, message.c_str());
  throw py::error_already_set();
}

void bind_instance(py::module_& m) {
  py::class_<py_instance>(m, "Instance", docs::instance)
      .def(py::init(&from_arrays), py::arg("demands"), py::arg("capacity"),
           py::arg("coordinates") = py::none(), py::arg("distances") = py::none(),
           py::arg("depot") = 0, py::arg("round") = "nearest", py::arg("name") = "instance",
           py::arg("duration_limit") = py::none(), py::arg("service_time") = 0.0,
           docs::instance_init)
      .def_property_readonly(
          "name", [](const py_instance& s) { return s.data->name; }, "NAME of the file, or name=")
      .def_property_readonly(
          "path", [](const py_instance& s) { return s.data->path; }, "the file read; '' for arrays")
      .def_property_readonly(
          "customers", [](const py_instance& s) { return s.data->n; }, "n: customers 1..n")
      .def_property_readonly(
          "capacity", [](const py_instance& s) { return s.data->capacity; }, "of every truck")
      .def_property_readonly(
          "vehicles",
          [](const py_instance& s) {
            return s.data->vehicles > 0 ? py::object(py::int_(s.data->vehicles)) : py::none();
          },
          "VEHICLES of the file; None when it gives none")
      .def_property_readonly(
          "duration_limit",
          [](const py_instance& s) {
            const solve::route_limits& l = s.data->limits;
            return l.duration_limited() ? py::object(py::float_(l.duration)) : py::none();
          },
          "DISTANCE of the file, the longest a route may take; None when it gives none")
      .def_property_readonly(
          "service_time", [](const py_instance& s) { return s.data->limits.service_time; },
          "SERVICE_TIME of the file, spent at each customer within the duration limit; 0.0 "
          "when it gives none")
      .def_property_readonly(
          "demands", [](const py_instance& s) { return s.data->demand; },
          "the demands of nodes 0 (the depot) to n")
      .def_property_readonly("coordinates", &coordinates_of,
                             "(x, y) of nodes 0 to n, for drawing; None when there are none")
      .def_property_readonly(
          "distances", &distances_of,
          "the matrix of nodes 0 to n, [from][to], as the search reads it (up to 10001 "
          "nodes; distance(i, j) beyond)")
      .def_property_readonly(
          "distance_rule", [](const py_instance& s) { return s.data->distance_rule; },
          "how the distances came about, in words")
      .def("distance", &distance, py::arg("from_node"), py::arg("to_node"),
           "The distance between two nodes (0: the depot), in single precision.")
      .def("__repr__", &repr);
  m.def("read", &read, py::arg("path"), py::arg("round") = "nearest",
        py::arg("capacity") = py::none(), py::arg("customers") = py::none(), docs::read);
}

}  // namespace cvrp::python
