/*
 * Decides when a run ends early and keeps the first console error, both in the run's report.
 */
#include "data/run_context.h"

#include <cerrno>

#include "data/clock.h"

namespace cvrp {

bool run_must_end(run_context& ctx, int32_t t0) {
  if (stop_requested(ctx)) return ctx.report.ended_early = true;
  if (ctx.set.deadline_ms < 0) return false;
  // A deadline once found passed stays passed, without another clock reading.
  if (ctx.report.deadline_reached || elapsed_ms(t0, read_clock()) >= ctx.set.deadline_ms)
    ctx.report.deadline_reached = true;
  return ctx.report.ended_early = ctx.report.deadline_reached;
}

void note_console_failure(run_context& ctx) {
  if (ctx.report.console_error == 0) ctx.report.console_error = errno != 0 ? errno : EIO;
}

}  // namespace cvrp
