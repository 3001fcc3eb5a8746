// The progress picture: reading the logs, the step line of the best
// objective, the range that keeps it readable, and several runs at once.
#include "solve/pictures/progress_svg.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_support.h"
#include "svg_inspect.h"

using namespace cvrp;
using namespace cvrp::solve;
using namespace cvrp::solve::test;

namespace {

progress_run shipped_run() {
  progress_run run;
  run.annealing = read_progress_log(test_data_dir() + "/svg/fo_SA.out");
  run.tabu = read_progress_log(test_data_dir() + "/svg/fo_BT.out");
  run.label = "run 3";
  run.end_seconds = 0.31;
  return run;
}

std::string picture_of(const std::vector<progress_run>& runs, const progress_title& title) {
  return progress_svg(runs, title);
}

std::vector<svg_point> polyline(const std::string& svg, const std::string& id) {
  const std::vector<std::string> tags = tags_with(svg, "id=\"" + id + "\"");
  return tags.empty() ? std::vector<svg_point>{} : points_of(attribute(tags[0], "points"));
}

}  // namespace

TEST(ProgressSvg, ParsesTheLinesOfAProgressLog) {
  const std::vector<progress_point> points =
      parse_progress_log("0.00\t  203663.70\t      0\n\n0.05\t  604.37\t  256213\n", "fo_SA.out");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].seconds, 0.0);
  EXPECT_EQ(points[0].objective, 203663.70);
  EXPECT_EQ(points[0].counter, 0);
  EXPECT_EQ(points[1].seconds, 0.05);
  EXPECT_EQ(points[1].objective, 604.37);
  EXPECT_EQ(points[1].counter, 256213);
}

TEST(ProgressSvg, NamesTheFileAndLineOfABadLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"0.05\t  abc\t  3\n",            "fo_BT.out:1: expected seconds"},
      {"0.00\t 1.00\t 0\n1.00\t 2.00\n", "fo_BT.out:2: "},     // no counter
      {"1.00\t 2.00\t 3 x\n",           "fo_BT.out:1: "},      // something after it
      {"1,50\t 2.00\t 3\n",             "fo_BT.out:1: "},      // a decimal comma
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string error = failure_of([&] { parse_progress_log(c.text, "fo_BT.out"); });
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
  const std::string error =
      failure_of([] { read_progress_log(scratch_dir("progress-missing") + "/fo_SA.out"); });
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(ProgressSvg, StepsLevelToEachNewBestThenDrop) {
  const std::vector<progress_point> log = {{0, 100, 0}, {1, 90, 5}, {3, 80, 9}};
  // Level at 100 until second 1, drop to 90, level until 3, drop to 80,
  // level until the end at 5.
  const std::vector<std::pair<double, double>> expected = {{0, 100}, {1, 100}, {1, 90},
                                                           {3, 90},  {3, 80},  {5, 80}};
  const std::vector<svg_point> steps = progress_steps(log, 5);
  ASSERT_EQ(steps.size(), expected.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].x, expected[i].first) << i;
    EXPECT_EQ(steps[i].y, expected[i].second) << i;
  }
  EXPECT_EQ(progress_steps(log, 2).size(), 5u);  // an end before the last line adds nothing
}

TEST(ProgressSvg, DrawsOneRunAsAStepLineThatTheTabuSearchContinues) {
  const std::string dir = scratch_dir("progress-one-run");
  const std::vector<progress_run> runs = {shipped_run()};
  write_progress_svg(dir + "/progress.svg", runs, {"A&B <x>", std::nullopt});
  EXPECT_TRUE(well_formed(dir, "progress.svg"));
  const std::string svg = read_file(dir + "/progress.svg");
  EXPECT_NE(svg.find(">A&amp;B &lt;x&gt;: best objective over time<"), std::string::npos);
  EXPECT_EQ(count_of(svg, "class=\"annealing\""), 1);
  EXPECT_EQ(count_of(svg, "class=\"tabu\""), 1);
  EXPECT_EQ(count_of(svg, "class=\"takeover\""), 1);

  // 21 lines of fo_BT.out: 21 levels and 20 drops, and the last level runs
  // on to the end of the run: 2 x 21 - 1 + 1 points.
  const std::vector<svg_point> tabu = polyline(svg, "run-1-tabu");
  ASSERT_EQ(tabu.size(), 42u);
  for (size_t k = 0; k + 1 < tabu.size(); ++k) {
    SCOPED_TRACE(k);
    if (k % 2 == 0)
      EXPECT_EQ(tabu[k].y, tabu[k + 1].y);  // level
    else
      EXPECT_EQ(tabu[k].x, tabu[k + 1].x);  // drop: down the page
    EXPECT_LE(tabu[k].x, tabu[k + 1].x);
    EXPECT_LE(tabu[k].y, tabu[k + 1].y);
  }
  const std::vector<svg_point> annealing = polyline(svg, "run-1-annealing");
  ASSERT_FALSE(annealing.empty());
  EXPECT_EQ(annealing.back().x, tabu.front().x);
  EXPECT_EQ(annealing.back().y, tabu.front().y);

  // The start of the tabu search (601.57) and its best (543.32) span most of
  // the plot; the penalised start of the annealing (203663.70) lies above it.
  const std::string area = tags_with(svg, "<rect x=")[0];  // the clip rectangle
  const double top = std::stod(attribute(area, "y"));
  const double plot_h = std::stod(attribute(area, "height"));
  EXPECT_GT(tabu.back().y - tabu.front().y, 0.8 * plot_h);
  EXPECT_LT(tabu.back().y, top + plot_h);
  EXPECT_GT(tabu.front().y, top);
  EXPECT_LT(annealing.front().y, top);
}

TEST(ProgressSvg, ShowsTheBestKnownValueAndTheGap) {
  const std::string svg = picture_of({shipped_run()}, {"sample-n50", 500.0});
  EXPECT_EQ(count_of(svg, "class=\"bks\""), 1);
  // (543.32 - 500) / 500 x 100 = 8.664
  EXPECT_NE(svg.find("best 543.32  \xc2\xb7  best known 500.00  \xc2\xb7  gap 8.66 %"),
            std::string::npos);
  const std::string area = tags_with(svg, "<rect x=")[0];
  const double bottom = std::stod(attribute(area, "y")) + std::stod(attribute(area, "height"));
  EXPECT_LT(std::stod(attribute(tags_with(svg, "class=\"bks\"")[0], "y1")), bottom);
}

TEST(ProgressSvg, DrawsSeveralRunsOnTheSameAxes) {
  std::vector<progress_run> runs(3);
  runs[0] = {"run 6", {{0, 1000, 0}, {1, 200, 5}}, {{2, 200, 0}, {5, 100, 7}}, 10};
  runs[1] = {"run 7", {{0, 900, 0}, {1.5, 150, 4}}, {{2.5, 150, 0}, {4, 80, 3}}, 10};
  runs[2] = {"run 8", {}, {{0, 5000, 0}, {3, 120, 9}}, 10};  // tabu search alone
  const std::string dir = scratch_dir("progress-several");
  write_progress_svg(dir + "/progress.svg", runs, {"x", std::nullopt});
  EXPECT_TRUE(well_formed(dir, "progress.svg"));
  const std::string svg = read_file(dir + "/progress.svg");

  EXPECT_EQ(count_of(svg, "class=\"tabu\""), 3);
  EXPECT_EQ(count_of(svg, "class=\"annealing\""), 2);
  EXPECT_EQ(count_of(svg, "class=\"takeover\""), 2);  // not for the tabu search alone
  std::set<std::string> colours;
  for (const std::string& tag : tags_with(svg, "class=\"tabu\""))
    colours.insert(attribute(tag, "stroke"));
  EXPECT_EQ(colours.size(), 3u);
  for (const char* label : {">run 6<", ">run 7<", ">run 8<"})
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  EXPECT_NE(svg.find("best of 3 runs 80.00, run 7"), std::string::npos);
}

TEST(ProgressSvg, ShowsTheFirstSecondsAgainWhenTheRestIsLevel) {
  // The last new best at 6 s of 300: the first 1.25 x 6 = 7.5 seconds,
  // rounded up to 8, get a panel of their own.
  std::vector<progress_run> runs(1);
  runs[0] = {"run 6", {{0, 1000, 0}, {2, 600, 5}, {4, 550, 9}}, {{5, 550, 0}, {6, 520, 3}}, 300};
  const std::string svg = picture_of(runs, {"x", std::nullopt});
  EXPECT_NE(svg.find(">The first 8 seconds<"), std::string::npos);
  EXPECT_EQ(count_of(svg, "class=\"start-tabu\""), 1);
  // The drop at 6 s: 84 + 620 x 6 / 300 = 96.4 pixels from the left in the
  // whole run, 84 + 620 x 6 / 8 = 549 in its first seconds.
  EXPECT_NEAR(polyline(svg, "run-1-tabu")[1].x, 96.4, 0.005);
  EXPECT_NEAR(polyline(svg, "start-run-1-tabu")[1].x, 549.0, 0.005);

  // A run that still improves late has no such panel.
  runs[0].tabu.push_back({200, 510, 9});
  EXPECT_EQ(count_of(picture_of(runs, {"x", std::nullopt}), "start-"), 0);
}

TEST(ProgressSvg, ThinsALongLogToItsFirstLastAndExtremes) {
  // A million new bests over 100 seconds, falling, with one rise in the
  // middle and the lowest point just before it.
  std::vector<progress_point> log;
  for (int i = 0; i < 1'000'000; ++i) log.push_back({i * 1e-4, 1e6 - i * 0.5, i});
  log[500'000].objective = 2e6;
  log[499'999].objective = 1.0;
  // The whole run, and a panel of its first 10 seconds.
  for (const double x_end : {100.0, 10.0}) {
    SCOPED_TRACE(x_end);
    const std::vector<progress_point> kept = thinned_progress(log, x_end);
    EXPECT_LE(kept.size(), thinned_log_lines + 4);
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.front().counter, 0);
    EXPECT_EQ(kept.back().counter, 999'999);
    size_t past_end = 0, rise = 0, lowest = 0;
    for (size_t k = 0; k < kept.size(); ++k) {
      if (k > 0) {
        EXPECT_LT(kept[k - 1].counter, kept[k].counter);  // lines of the log, in order
      }
      EXPECT_EQ(kept[k].objective, log[kept[k].counter].objective);
      past_end += kept[k].seconds >= x_end;
      rise += kept[k].objective == 2e6;
      lowest += kept[k].objective == 1.0;
    }
    EXPECT_EQ(rise, 1u);
    EXPECT_EQ(lowest, 1u);
    EXPECT_LE(past_end, 4u);  // past the panel's end: its first, last and extremes
    // Within the panel, a line in each of its progress_buckets spans.
    const double span = x_end / progress_buckets;
    for (size_t k = 1; k < kept.size() && kept[k].seconds < x_end; ++k)
      EXPECT_LT(kept[k].seconds - kept[k - 1].seconds, 2 * span) << k;
  }
  const std::span<const progress_point> short_log(log.data(), thinned_log_lines);
  EXPECT_EQ(thinned_progress(short_log, 1).size(), thinned_log_lines);  // drawn whole
}

TEST(ProgressSvg, StaysSmallForARunOfAMillionNewBests) {
  std::vector<progress_run> runs(1);
  runs[0].label = "run 1";
  for (int i = 0; i < 1'000'000; ++i) {
    runs[0].annealing.push_back({i * 1e-4, 2e6 - i, i});
    runs[0].tabu.push_back({100 + i * 1e-4, 1e6 - i * 0.1, i});
  }
  runs[0].end_seconds = 250;
  const double best = runs[0].tabu.back().objective;
  const std::string dir = scratch_dir("progress-long");
  write_progress_svg(dir + "/progress.svg", runs, {"x", best});
  EXPECT_TRUE(well_formed(dir, "progress.svg"));
  const std::string svg = read_file(dir + "/progress.svg");
  EXPECT_LT(svg.size(), 100'000u);
  for (const char* id : {"run-1-annealing", "run-1-tabu"}) {
    const std::vector<svg_point> line = polyline(svg, id);
    EXPECT_LE(line.size(), 2 * (thinned_log_lines + 4)) << id;
    // Each log spans 100 of the 250 seconds, 120 spans of the axis: a first
    // and a last line in each, each line two points of the staircase.
    EXPECT_GE(line.size(), 4 * 120u - 1) << id;
  }
  // The tabu search's line still ends on its best, level to the end.
  const std::vector<svg_point> tabu = polyline(svg, "run-1-tabu");
  EXPECT_EQ(svg_number(tabu.back().y), attribute(tags_with(svg, "class=\"bks\"")[0], "y1"));
  EXPECT_EQ(svg_number(tabu.back().x), "704.00");  // 84 + 620
}

TEST(ProgressSvg, RefusesToDrawNothing) {
  const std::string error = failure_of([] { progress_svg({}, {}); });
  EXPECT_NE(error.find("no progress lines"), std::string::npos) << error;
  const std::vector<progress_run> empty_runs(2);
  const std::string path = scratch_dir("progress-empty") + "/p.svg";
  EXPECT_NE(failure_of([&] { write_progress_svg(path, empty_runs, {}); }), "");
  EXPECT_FALSE(file_exists(path));
}
