// The route map of a large solution as areas: the plot cut into square
// cells, each cell given the route that serves most of its customers (an
// empty cell near some, that of the nearest), the routes coloured so that
// neighbours differ, and each colour's cells as one path of row runs.  Its
// size depends on the cells, not on the customers or the routes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cvrp::solve {

// A cell's route: 0-based, or one of these.
constexpr int32_t no_customer = -2;  // a cell without customers
constexpr int32_t no_route = -1;     // a customer on no route

// The cells of a grid of columns x rows, row by row from the top left.
struct route_cells {
  int columns = 0, rows = 0;
  std::vector<int32_t> route;  // columns x rows entries
};

// The cells of the customers: customer i lies in cell cell_of[i] (0 to
// columns x rows - 1) and is served by route route_of[i] (0-based, or
// no_route).  Each cell gets the route with most of its customers, the
// lower route on a tie, or no_customer.  O(n log n) time, O(n) memory.
route_cells cells_of(std::span<const int32_t> cell_of, std::span<const int32_t> route_of,
                     int columns, int rows);

// Gives each cell without customers that lies within `reach` steps (up,
// down, left or right) of cells with customers the route of the nearest of
// them (on a tie one of them, always the same); the rest stay no_customer.  So the
// cells of a sparse instance join up into areas.  O(cells) time.
void spread_cells(route_cells& cells, int reach);

// A colour 0..colours - 1 for each of `routes` routes: greedily in the
// order of the routes, the colour that the fewest routes coloured before it
// with a cell within two cells of one of its own have (none where it can),
// of those the one given least so far.  Routes without a cell get a colour
// all the same.  O(cells log cells + routes) time.
std::vector<int> route_colours(const route_cells& cells, int routes, int colours);

// The cells of each colour as path data in cell units ("M column row h
// width v1 h-width z" for each run of one colour in a row), one string per
// colour 0..colours - 1, then one for the cells of no_route; the cells of
// no_customer are left out.
std::vector<std::string> cell_paths(const route_cells& cells, std::span<const int> colour_of,
                                    int colours);

}  // namespace cvrp::solve
