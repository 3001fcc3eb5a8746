#include "data/run_context.h"

#include <cerrno>

#include "data/clock.h"

namespace cvrp {

bool run_must_end(run_context& ctx, int32_t t0) {
  if (stop_requested(ctx)) return ctx.ended_early = true;
  if (ctx.deadline_ms < 0) return false;
  if (ctx.deadline_reached || elapsed_ms(t0, read_clock()) >= ctx.deadline_ms)
    ctx.deadline_reached = true;
  return ctx.ended_early = ctx.deadline_reached;
}

void note_console_failure(const run_context& ctx) {
  if (ctx.console_error == 0) ctx.console_error = errno != 0 ? errno : EIO;
}

}  // namespace cvrp
