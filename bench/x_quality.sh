#!/usr/bin/env bash
# The quality table of the README: six instances of the X set at the
# budgets the comparison with other solvers used (60 s up to 200
# customers, 120 s up to 670, 300 s at 1000), 3 seeds each, the three
# budget groups side by side, then the gaps of each and their mean.
#
#   bench/x_quality.sh CVRP_SOLVE INSTANCE_FOLDER OUT [cvrp-solve options...]
#
# INSTANCE_FOLDER holds X-n101-k25.vrp ... X-n1001-k43.vrp with their .sol
# files (the best known values come from them: --bks auto).  Extra options
# (e.g. --method hybrid) go to every run.  18 runs at a time: a machine of
# fewer cores stretches nothing (the budgets are wall time) but lowers
# every run's share of the processor.
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 CVRP_SOLVE INSTANCE_FOLDER OUT [options...]" >&2
  exit 2
fi
solver=$1 folder=$2 out=$3
shift 3
extra=("$@")
mkdir -p "$out"
group() {  # budget, name, instances...
  local budget=$1 name=$2
  shift 2
  local files=()
  for i in "$@"; do files+=("$folder/$i.vrp"); done
  if [ $# -gt 1 ]; then
    "$solver" -q --time "$budget" --runs 1-3 --jobs $((3 * $#)) --bks auto \
      --table "$out/$name.csv" --out "$out/$name" ${extra[@]+"${extra[@]}"} "${files[@]}" \
      > "$out/$name.txt"
    return
  fi
  # One instance makes no table: its line from the summary of its runs.
  "$solver" -q --time "$budget" --runs 1-3 --jobs 3 --bks auto --out "$out/$name" \
    ${extra[@]+"${extra[@]}"} "${files[@]}" > "$out/$name.txt"
  awk -v name="$1" '
    /^best objective:/ { best = $3 } /^mean objective:/ { mean = $3 }
    /^time to best:/ { to_best = $4 }
    /^feasible:/ { feasible = ($2 == "yes,") ? "3" : "?" }
    /^gap:/ { gsub(/[%,]/, ""); gap = $5 }
    /^ +[0-9]+ +[0-9]+ / { seconds += $6; runs++ }
    END { printf "instance,customers,bks,runs,feasible,best,mean,worst,gap_best_pct,gap_mean_pct,gap_worst_pct,mean_time_to_best_s,mean_seconds\n"
          printf "%s,,,%d,%s,%s,%s,,,%s,,%s,%.3f\n", name, runs, feasible, best, mean, gap, to_best, seconds / runs }' \
    "$out/$name.txt" > "$out/$name.csv"
}
group 60 g60 X-n101-k25 X-n157-k13 X-n200-k36 &
group 120 g120 X-n439-k37 X-n670-k130 &
group 300 g300 X-n1001-k43 &
for job in $(jobs -p); do wait "$job"; done
# One line per instance, then the mean and the largest of the mean gaps.
cat "$out"/g60.csv "$out"/g120.csv "$out"/g300.csv | awk -F, '
  $1 == "instance" || $1 == "average" { next }
  { printf "%-12s runs %s feasible %s  best %s  mean %s  gap mean %.2f%%  to best %.1f s  seconds %.1f\n",
           $1, $4, $5, $6, $7, $10, $12, $13
    sum += $10; if ($10 > worst) worst = $10; count++ }
  END { printf "mean gap over %d instances: %.2f%%  (largest %.2f%%)\n", count, sum / count, worst }'
