/*
 * Turns customers binned into grid cells into coloured areas ready to draw. One function picks a
 * route for each cell by majority, the next grows those routes into nearby empty cells in place,
 * the third colours the routes from the grid's adjacency, and the last turns the coloured grid
 * into path strings. They share the row-by-row cell index, row * columns + column, and the
 * negative markers for cells without a route. Spreading has to come before colouring, because it
 * creates new neighbours.
 */
#include "solve/pictures/route_cells.h"

#include <algorithm>
#include <utility>

namespace cvrp::solve {

route_cells cells_of(std::span<const int32_t> cell_of, std::span<const int32_t> route_of,
                     int columns, int rows) {
  route_cells cells;
  cells.columns = columns;
  cells.rows = rows;
  cells.route.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), no_customer);
  // One key per customer, its cell above its route (no_route lowest), so
  // that sorting gathers each cell's customers route by route.
  std::vector<uint64_t> keys(cell_of.size());
  // Subtracting no_route shifts the routes up by one, so no_route becomes 0 and route 0 becomes 1,
  // and the low half is never negative.
  for (size_t i = 0; i < cell_of.size(); ++i)
    keys[i] =
        static_cast<uint64_t>(cell_of[i]) << 32 | static_cast<uint32_t>(route_of[i] - no_route);
  std::sort(keys.begin(), keys.end());
  size_t most = 0;
  for (size_t i = 0, j = 0; i < keys.size(); i = j) {
    while (j < keys.size() && keys[j] == keys[i]) ++j;
    const size_t cell = keys[i] >> 32;
    const int32_t route = static_cast<int32_t>(keys[i] & 0xffffffffu) + no_route;
    // The first run of a cell is always taken, so a count left in `most` by the previous cell does
    // no harm. The strict comparison keeps the earlier, lower key on a tie.
    if (cells.route[cell] == no_customer || j - i > most) {
      cells.route[cell] = route;
      most = j - i;
    }
  }
  return cells;
}

void spread_cells(route_cells& cells, int reach) {
  const size_t columns = static_cast<size_t>(cells.columns), rows = static_cast<size_t>(cells.rows);
  // Breadth first from every cell with customers at once: a cell is
  // reached first from one of the nearest.
  std::vector<int> steps(cells.route.size(), -1);
  std::vector<size_t> queue;
  for (size_t cell = 0; cell < cells.route.size(); ++cell)
    if (cells.route[cell] != no_customer) {
      steps[cell] = 0;
      queue.push_back(cell);
    }
  // The queue grows inside the loop, so it is walked by index; a reference or iterator into it
  // could dangle after push_back.
  for (size_t head = 0; head < queue.size(); ++head) {
    const size_t cell = queue[head];
    if (steps[cell] == reach) continue;
    const size_t column = cell % columns, row = cell / columns;
    // At an edge of the grid the cell stands in for its missing neighbour; its own step count is
    // already set, so it is skipped below.
    const size_t next[4] = {row > 0 ? cell - columns : cell, column > 0 ? cell - 1 : cell,
                            column + 1 < columns ? cell + 1 : cell,
                            row + 1 < rows ? cell + columns : cell};
    for (size_t other : next)
      if (steps[other] < 0) {
        steps[other] = steps[cell] + 1;
        cells.route[other] = cells.route[cell];
        queue.push_back(other);
      }
  }
}

std::vector<int> route_colours(const route_cells& cells, int routes, int colours) {
  // The pairs of routes with cells within two cells of each other, each
  // pair once, the lower route first.
  std::vector<uint64_t> pairs;
  const auto route_at = [&](int column, int row) {
    if (column < 0 || column >= cells.columns || row >= cells.rows) return no_customer;
    return cells.route[static_cast<size_t>(row) * static_cast<size_t>(cells.columns) +
                       static_cast<size_t>(column)];
  };
  for (int row = 0; row < cells.rows; ++row)
    for (int column = 0; column < cells.columns; ++column) {
      const int32_t a = route_at(column, row);
      if (a < 0) continue;
      // Looking only right and down is enough: a neighbour to the left or above has already met
      // this cell from its own side.
      for (int dy = 0; dy <= 2; ++dy)
        for (int dx = dy == 0 ? 1 : -2; dx <= 2; ++dx) {
          const int32_t b = route_at(column + dx, row + dy);
          if (b < 0 || b == a) continue;
          pairs.push_back(static_cast<uint64_t>(std::min(a, b)) << 32 |
                          static_cast<uint32_t>(std::max(a, b)));
        }
    }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());

  // Each route's lower neighbours, coloured before it: the pairs are
  // sorted by their lower route, so they are gathered by their higher one.
  std::vector<size_t> start(static_cast<size_t>(routes) + 1, 0);
  // Counts go one slot up, so the running sums make start[k] the first entry of route k. Pairs
  // (0,2) and (1,2) with three routes give start 0, 0, 0, 2, and route 2 owns lower[0] and
  // lower[1].
  for (uint64_t pair : pairs) ++start[(pair & 0xffffffffu) + 1];
  for (size_t k = 0; k < static_cast<size_t>(routes); ++k) start[k + 1] += start[k];
  std::vector<int32_t> lower(pairs.size());
  std::vector<size_t> next(start.begin(), start.end() - 1);
  for (uint64_t pair : pairs) lower[next[pair & 0xffffffffu]++] = static_cast<int32_t>(pair >> 32);

  std::vector<int> colour(static_cast<size_t>(routes), 0);
  std::vector<size_t> near(static_cast<size_t>(colours)), total(static_cast<size_t>(colours), 0);
  for (size_t k = 0; k < static_cast<size_t>(routes); ++k) {
    std::fill(near.begin(), near.end(), 0);
    for (size_t e = start[k]; e < start[k + 1]; ++e) ++near[colour[lower[e]]];
    int pick = 0;
    // Pairs compare by near first, then by total; a full tie keeps the lowest colour. `colours`
    // must be at least 1.
    for (int c = 1; c < colours; ++c)
      if (std::pair(near[c], total[c]) < std::pair(near[pick], total[pick])) pick = c;
    colour[k] = pick;
    ++total[pick];
  }
  return colour;
}

std::vector<std::string> cell_paths(const route_cells& cells, std::span<const int> colour_of,
                                    int colours) {
  std::vector<std::string> paths(static_cast<size_t>(colours) + 1);
  const auto colour_at = [&](size_t cell) {
    const int32_t route = cells.route[cell];
    if (route == no_customer) return -1;
    return route == no_route ? colours : colour_of[route];
  };
  for (int row = 0; row < cells.rows; ++row) {
    const size_t first = static_cast<size_t>(row) * static_cast<size_t>(cells.columns);
    for (int column = 0, end = 0; column < cells.columns; column = end) {
      const int colour = colour_at(first + column);
      // Runs join by colour, not by route, so touching routes of one colour share a rectangle.
      // Columns 4 to 6 of row 2 give "M4 2h3v1h-3z".
      end = column + 1;
      while (end < cells.columns && colour_at(first + end) == colour) ++end;
      if (colour < 0) continue;
      const std::string width = std::to_string(end - column);
      paths[colour] += "M" + std::to_string(column) + " " + std::to_string(row) + "h" + width +
                       "v1h-" + width + "z";
    }
  }
  return paths;
}

}  // namespace cvrp::solve
