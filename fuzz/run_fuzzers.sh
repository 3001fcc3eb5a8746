#!/usr/bin/env bash
# Fuzzes targets side by side, each from its seed corpus fuzz/corpus/<target>
# (with its dictionary fuzz/<target>.dict when there is one):
#
#   fuzz/run_fuzzers.sh FOLDER_OF_TARGETS SECONDS [TARGET...]
#       a session of SECONDS per target; the inputs it finds go to
#       FOLDER/new-corpus/<target> and seed the next session
#   fuzz/run_fuzzers.sh --brief FOLDER_OF_TARGETS RUNS [TARGET...]
#       RUNS inputs per target with a fixed seed and a scratch corpus, so
#       that the same tree gives the same run (the tests and CI)
#
# The default targets are all three.  A breaking input is written to
# FOLDER/crash-... (or timeout-..., oom-...) and the script exits with 1.
set -euo pipefail
brief=0
if [ "${1:-}" = "--brief" ]; then brief=1; shift; fi
here="$(cd "$(dirname "$0")" && pwd)"
folder="$(cd "$1" && pwd)"
amount="$2"
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_distances fuzz_demands fuzz_vrplib)
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

pids=()
for t in "${targets[@]}"; do
  if [ $brief = 1 ]; then
    new="$scratch/$t"
    limits=(-runs="$amount" -seed=1)
  else
    new="$folder/new-corpus/$t"
    limits=(-max_total_time="$amount")
  fi
  mkdir -p "$new"
  dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  # -timeout catches an input that spins, -rss_limit_mb one that exhausts
  # memory (the VRPLIB reader may take 400 MB for its largest matrix).
  "$folder/$t" "${limits[@]}" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$folder/" "${dict[@]}" "$new" "$here/corpus/$t" >"$folder/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "$t: $(awk '/^stat::number_of_executed_units/ {print $2}' "$folder/$t.log") inputs, no fault"
  else
    status=1
    echo "$t: FAULT, see $folder/$t.log"
    grep -E -A12 'ERROR|property broken|Test unit written' "$folder/$t.log" | head -60
  fi
done
exit $status
