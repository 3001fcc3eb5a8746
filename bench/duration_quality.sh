#!/bin/bash
# Runs ils on duration-limited instances, one run per core, and re-checks
# every answer with check_durations.py.
#   CORES="9 10 11 12 14" bench/duration_quality.sh BIN OUT SECONDS "SEEDS" FILE.vrp...
# Each run writes OUT/<instance>-s<seed>/ (best.sol, run.json, summary.txt);
# the instances' distances unrounded (--round none), as the classic sets'
# best known values are.
set -u
bin=$1 out=$2 seconds=$3 seeds=$4
shift 4
read -ra cores <<< "${CORES:-$(seq -s ' ' 0 $(($(nproc) - 1)))}"
mkdir -p "$out"
k=0
for seed in $seeds; do
  for file in "$@"; do
    dir=$out/$(basename "$file" .vrp)-s$seed
    mkdir -p "$dir"
    (taskset -c "${cores[$k]}" "$bin" -q "$file" --round none --time "$seconds" --seed "$seed" \
       --bks auto --json "$dir/run.json" --sol-infeasible --sol "$dir/best.sol" --out "$dir" \
       > "$dir/summary.txt" 2>&1) &
    k=$((k + 1))
    if [ "$k" -ge "${#cores[@]}" ]; then k=0; wait; fi
  done
done
wait
python3 "$(dirname "$0")/check_durations.py" "$out" "$@"
