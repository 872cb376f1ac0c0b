// The half-degree tables, computed once when the library is loaded.
#include "raster/HalfDegreeTables.h"

#include <cmath>
#include <cstddef>

namespace dotscreen::raster {

namespace {

constexpr double kPi = 3.141592653589793;

template <class F>
std::array<double, 720> tabulate(F f) {
  std::array<double, 720> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = f(static_cast<double>(i) * kPi / 360.0);
  return table;
}

}  // namespace

const std::array<double, 720> kHalfDegreeSin = tabulate([](double x) { return std::sin(x); });
const std::array<double, 720> kHalfDegreeCos = tabulate([](double x) { return std::cos(x); });

}  // namespace dotscreen::raster
