#include "python/arguments.h"

#include <cmath>
#include <cstring>

#include "python/py_instance.h"

namespace py = pybind11;

namespace cvrp::python {

namespace {

// Python's bool, or NumPy's (whose __index__ is only deprecated).
bool is_bool(const py::handle& value) {
  const char* type = Py_TYPE(value.ptr())->tp_name;
  return PyBool_Check(value.ptr()) || std::strcmp(type, "numpy.bool_") == 0 ||
         std::strcmp(type, "numpy.bool") == 0;
}

// A complex number, which float() would take from NumPy with its imaginary
// part dropped.
bool is_complex(const py::handle& value) {
  const py::module_ numbers = py::module_::import("numbers");
  return py::isinstance(value, numbers.attr("Complex")) &&
         !py::isinstance(value, numbers.attr("Real"));
}

bool has_float(const py::handle& value) {
  const PyNumberMethods* number = Py_TYPE(value.ptr())->tp_as_number;
  return number != nullptr && number->nb_float != nullptr;
}

[[noreturn]] void out_of_range(const std::string& name_and_value, const std::string& range) {
  raise_as(PyExc_ValueError, name_and_value + " is out of range: " + range);
}

}  // namespace

void refuse_type(const py::handle& value, const char* name, const char* expected) {
  std::string type = Py_TYPE(value.ptr())->tp_name;
  if (PyUnicode_Check(value.ptr())) type += " " + py::repr(value).cast<std::string>();
  raise_as(PyExc_TypeError, std::string(name) + " must be " + expected + ", not " + type);
}

py::int_ whole_number(const py::handle& value, const char* name, const char* expected) {
  if (is_bool(value) || !PyIndex_Check(value.ptr())) refuse_type(value, name, expected);
  PyObject* whole = PyNumber_Index(value.ptr());
  if (whole == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::int_>(whole);
}

int64_t integer_in(const py::handle& value, const char* name, int64_t low, int64_t high,
                   const char* expected) {
  const py::int_ whole = whole_number(value, name, expected);
  int overflow = 0;
  const long long x = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
  if (x == -1 && PyErr_Occurred() != nullptr) throw py::error_already_set();
  if (overflow != 0 || x < low || x > high)
    out_of_range(std::string(name) + "=" + std::string(py::str(whole.ptr())),
                 std::to_string(low) + ".." + std::to_string(high));
  return x;
}

double number_in(const py::handle& value, const char* name, double low, double high,
                 const char* expected) {
  if (is_bool(value) || is_complex(value) || (!has_float(value) && !PyIndex_Check(value.ptr())))
    refuse_type(value, name, expected);
  double x = PyFloat_AsDouble(value.ptr());
  if (x == -1.0 && PyErr_Occurred() != nullptr) {
    if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
    PyErr_Clear();  // an int beyond any double: out of range, as infinity is
    x = INFINITY;
  }
  if (!std::isfinite(x) || x < low || x > high)
    out_of_range(std::string(name) + "=" + py::repr(value).cast<std::string>(),
                 py::repr(py::float_(low)).cast<std::string>() + ".." +
                     py::repr(py::float_(high)).cast<std::string>());
  return x;
}

std::string path_text(const py::handle& value, const char* name) {
  if (!PyUnicode_Check(value.ptr()) && !PyBytes_Check(value.ptr()) &&
      !py::hasattr(value, "__fspath__"))
    refuse_type(value, name, "a path (str, bytes or os.PathLike)");
  // The file system's bytes, as os.fsencode gives them: a name that is
  // not UTF-8 is kept as it is.
  return py::module_::import("os").attr("fsencode")(value).cast<std::string>();
}

bool is_word(const py::handle& value, const char* word) {
  return PyUnicode_Check(value.ptr()) && value.cast<std::string>() == word;
}

}  // namespace cvrp::python
