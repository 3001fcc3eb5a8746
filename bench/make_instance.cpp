// make_instance: one generated CVRP instance in VRPLIB form, for measuring
// the solver at sizes no published set reaches.
//
//   make_instance --customers N --layout uniform|clustered --seed S [--route-size C] [-o FILE]
//
// The file goes to FILE, else to standard output.  Coordinates are integers
// in the square 0..1000000 (EUC_2D), the depot node 1 at its centre; the
// demands are uniform in 1..100.  CAPACITY makes the mean route C customers
// (100 by default): the sum of the demands over N / C, rounded up, and at
// least the largest demand.
//
// uniform: the customers uniform in the square.
// clustered: in the manner of the X set's generator (Uchoa et al., 2017):
// max(3, round(sqrt(N) / 4)) seeds uniform in the square (8 at 1,000
// customers, the X set's most; 79 at 100,000; 250 at 1,000,000), and each
// customer around a seed taken uniformly, its density falling as
// exp(-d / decay) with its distance d from the seed.  decay is 40,000 at 8
// seeds (the X set's 40 on its grid of 1000) and shrinks as 1 / sqrt(seeds),
// so the clusters cover about the same share of the square at every size.
// A point that falls outside the square is drawn again.
//
// The demands are drawn first, so both layouts of one N and seed have the
// same demands and capacity.  Every draw is the raw output of
// std::mt19937_64 put through the transforms below (integer ranges by
// rejection, a logarithm made of + - * / alone, directions by rejection in
// the unit disc), never the standard library's distributions or its
// logarithm and sine; of <cmath> only sqrt, floor and frexp, exact in IEEE
// arithmetic.  So a seed gives the same file byte for byte with every
// compiler and standard library.
//
// Exit status: 0 written, 1 the output cannot be opened or written, 2 a
// usage error.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr int64_t largest_customers = 10'000'000;  // the VRPLIB reader's largest DIMENSION, less 1
constexpr int64_t side = 1'000'000;                // coordinates are 0..side
constexpr int64_t largest_demand = 100;
constexpr int64_t default_route_size = 100;

const char* const usage =
    "usage: make_instance --customers N --layout uniform|clustered --seed S [--route-size C] "
    "[-o FILE]\n"
    "  N customers (1..10000000) in the square 0..1000000, depot at its centre, demands 1..100;\n"
    "  capacity for a mean route of C customers (default 100); the file to FILE, else to standard "
    "output\n";

// --- draws ---

// Uniform in 0..n-1 (n >= 1): the draws below the largest multiple of n,
// reduced.
uint64_t below(std::mt19937_64& rng, uint64_t n) {
  const uint64_t threshold = (0 - n) % n;  // 2^64 mod n
  for (;;) {
    const uint64_t r = rng();
    if (r >= threshold) return r % n;
  }
}

// Uniform in (0, 1]: 53 random bits.
double unit_open_low(std::mt19937_64& rng) {
  return static_cast<double>((rng() >> 11) + 1) * 0x1p-53;
}

// Natural logarithm of x > 0 from exact operations alone: x = m * 2^e with
// m in [sqrt(1/2), sqrt(2)), log m = 2 atanh s with s = (m - 1) / (m + 1),
// |s| <= 0.172, whose series to s^25 is exact to double precision.
double portable_log(double x) {
  int e = 0;
  double m = std::frexp(x, &e);  // m in [0.5, 1)
  if (m < 0.70710678118654752) {
    m *= 2;
    --e;
  }
  const double s = (m - 1) / (m + 1);
  const double s2 = s * s;
  double series = 1.0 / 25;
  for (int k = 23; k >= 1; k -= 2) series = 1.0 / k + s2 * series;
  return 2 * s * series + e * 0.69314718055994531;
}

struct point {
  int32_t x;
  int32_t y;
};

void uniform_layout(std::mt19937_64& rng, std::vector<point>& customers) {
  for (point& p : customers) {
    p.x = static_cast<int32_t>(below(rng, side + 1));
    p.y = static_cast<int32_t>(below(rng, side + 1));
  }
}

int64_t cluster_seeds(int64_t n) {
  return std::max<int64_t>(3, std::llround(std::sqrt(static_cast<double>(n)) / 4));
}

double cluster_decay(int64_t seeds) { return 40'000 * std::sqrt(8.0 / static_cast<double>(seeds)); }

// Around each seed the density is exp(-d / decay), so the distance has the
// density d exp(-d / decay): the sum of two exponential draws, decay * -log(u1 u2).
void clustered_layout(std::mt19937_64& rng, std::vector<point>& customers) {
  const int64_t n = static_cast<int64_t>(customers.size());
  std::vector<point> seeds(static_cast<size_t>(cluster_seeds(n)));
  uniform_layout(rng, seeds);
  const double decay = cluster_decay(static_cast<int64_t>(seeds.size()));
  for (point& p : customers) {
    const point& seed = seeds[below(rng, seeds.size())];
    for (;;) {
      double u = 0;
      double v = 0;
      double q = 0;
      do {
        u = 2 * unit_open_low(rng) - 1;
        v = 2 * unit_open_low(rng) - 1;
        q = u * u + v * v;
      } while (q > 1 || q == 0);
      const double distance = -decay * portable_log(unit_open_low(rng) * unit_open_low(rng));
      const double scale = distance / std::sqrt(q);
      const double x = std::floor(seed.x + u * scale + 0.5);
      const double y = std::floor(seed.y + v * scale + 0.5);
      if (x >= 0 && x <= side && y >= 0 && y <= side) {
        p = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
        break;
      }
    }
  }
}

// --- writing ---

// Appends to a buffer of 1 MiB and writes it whole; remembers the first
// failure.
class buffered_writer {
 public:
  explicit buffered_writer(std::FILE* out) : out_(out) { buffer_.reserve(capacity + 64); }

  void text(std::string_view s) {
    buffer_.append(s);
    if (buffer_.size() >= capacity) flush();
  }
  void number(int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  // Writes what is left; the errno of the first failure, or 0.
  int finish() {
    flush();
    if (error_ == 0 && std::fflush(out_) != 0) error_ = errno != 0 ? errno : EIO;
    return error_;
  }

 private:
  static constexpr size_t capacity = size_t{1} << 20;

  void flush() {
    if (error_ == 0 && !buffer_.empty()) {
      errno = 0;
      if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size())
        error_ = errno != 0 ? errno : EIO;
    }
    buffer_.clear();
  }

  std::FILE* out_;
  std::string buffer_;
  int error_ = 0;
};

struct options {
  int64_t customers = 0;
  std::string layout;
  uint64_t seed = 0;
  int64_t route_size = default_route_size;
  std::string output;  // empty: standard output
};

void write_instance(buffered_writer& w, const options& o, const std::vector<point>& customers,
                    const std::vector<int32_t>& demands, int64_t capacity) {
  const std::string n = std::to_string(o.customers);
  const std::string seed = std::to_string(o.seed);
  w.text("NAME : " + o.layout + "-n" + n + "-s" + seed + "\n");
  std::string comment = "make_instance --customers " + n + " --layout " + o.layout + " --seed " +
                        seed + " --route-size " + std::to_string(o.route_size) + ": " + n +
                        " customers ";
  if (o.layout == "uniform") {
    comment += "uniform in the square";
  } else {
    const int64_t seeds = cluster_seeds(o.customers);
    comment += "around " + std::to_string(seeds) + " seeds, decay " +
               std::to_string(std::llround(cluster_decay(seeds)));
  }
  w.text("COMMENT : " + comment + ", depot at the centre, demands 1..100\n");
  w.text("TYPE : CVRP\nDIMENSION : ");
  w.number(o.customers + 1);
  w.text("\nEDGE_WEIGHT_TYPE : EUC_2D\nCAPACITY : ");
  w.number(capacity);
  w.text("\nNODE_COORD_SECTION\n1 500000 500000\n");
  for (size_t i = 0; i < customers.size(); ++i) {
    w.number(static_cast<int64_t>(i) + 2);
    w.text(" ");
    w.number(customers[i].x);
    w.text(" ");
    w.number(customers[i].y);
    w.text("\n");
  }
  w.text("DEMAND_SECTION\n1 0\n");
  for (size_t i = 0; i < demands.size(); ++i) {
    w.number(static_cast<int64_t>(i) + 2);
    w.text(" ");
    w.number(demands[i]);
    w.text("\n");
  }
  w.text("DEPOT_SECTION\n1\n-1\nEOF\n");
}

// --- arguments ---

[[noreturn]] void usage_error(const std::string& message) {
  std::fprintf(stderr, "make_instance: %s\n%s", message.c_str(), usage);
  std::exit(2);
}

template <typename Integer>
Integer integer_value(const std::string& flag, const std::string& text, Integer lowest,
                      Integer highest) {
  Integer value{};
  const char* const end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec == std::errc::result_out_of_range ||
      (ec == std::errc() && ptr == end && (value < lowest || value > highest)))
    usage_error(flag + " " + text + ": out of range " + std::to_string(lowest) + ".." +
                std::to_string(highest));
  if (ec != std::errc() || ptr != end) usage_error(flag + " " + text + ": not an integer");
  return value;
}

options parse(int argc, char** argv) {
  options o;
  bool has_customers = false;
  bool has_seed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "-h" || flag == "--help") {
      std::fputs(usage, stdout);
      std::exit(0);
    }
    if (flag != "--customers" && flag != "--layout" && flag != "--seed" && flag != "--route-size" &&
        flag != "-o")
      usage_error("unknown option " + flag);
    if (i + 1 >= argc) usage_error(flag + " needs a value");
    const std::string value = argv[++i];
    if (flag == "--customers") {
      o.customers = integer_value<int64_t>(flag, value, 1, largest_customers);
      has_customers = true;
    } else if (flag == "--layout") {
      if (value != "uniform" && value != "clustered")
        usage_error("--layout " + value + ": expected uniform or clustered");
      o.layout = value;
    } else if (flag == "--seed") {
      o.seed = integer_value<uint64_t>(flag, value, 0, UINT64_MAX);
      has_seed = true;
    } else if (flag == "--route-size") {
      o.route_size = integer_value<int64_t>(flag, value, 1, largest_customers);
    } else {
      if (value.empty()) usage_error("-o needs a file name");
      o.output = value;
    }
  }
  if (!has_customers) usage_error("--customers is required");
  if (o.layout.empty()) usage_error("--layout is required");
  if (!has_seed) usage_error("--seed is required");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const options o = parse(argc, argv);

  std::FILE* out = stdout;
  const std::string where = o.output.empty() ? "standard output" : o.output;
  if (!o.output.empty()) {
    out = std::fopen(o.output.c_str(), "wb");
    if (out == nullptr) {
      std::fprintf(stderr, "make_instance: %s: %s\n", where.c_str(), std::strerror(errno));
      return 1;
    }
  }

  std::mt19937_64 rng(o.seed);
  const size_t n = static_cast<size_t>(o.customers);
  std::vector<int32_t> demands(n);
  int64_t total = 0;
  for (int32_t& d : demands) {
    d = static_cast<int32_t>(1 + below(rng, largest_demand));
    total += d;
  }
  std::vector<point> customers(n);
  if (o.layout == "uniform")
    uniform_layout(rng, customers);
  else
    clustered_layout(rng, customers);
  // ceil(total / (N / C)); at most 100 * C, well inside CAPACITY's 32 bits.
  const int64_t largest = *std::max_element(demands.begin(), demands.end());
  const int64_t capacity =
      std::max(largest, (total * o.route_size + o.customers - 1) / o.customers);

  buffered_writer w(out);
  write_instance(w, o, customers, demands, capacity);
  int error = w.finish();
  if (out != stdout && std::fclose(out) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error != 0) {
    std::fprintf(stderr, "make_instance: %s: %s\n", where.c_str(), std::strerror(error));
    if (!o.output.empty()) std::remove(o.output.c_str());
    return 1;
  }
  return 0;
}
