#!/usr/bin/env bash
# A Slurm job array of cvrp-solve runs: each instance listed in instances.txt
# (one path a line) times the runs 1 to RUNS, one run per array task, each
# with its own --run and --out: results/<instance>/run-NNN/, as --runs lays
# them out, with the run's summary in summary.txt.  Submit as many tasks as
# instances x runs, e.g. for 30 runs:
#
#   sbatch --array=0-$(( $(wc -l < instances.txt) * 30 - 1 )) tools/slurm_runs.sh
#
# Settings from the environment, which sbatch hands on: RUNS (30), OPTIONS
# (cvrp-solve's options for every run; -q --time 60), INSTANCES
# (instances.txt), RESULTS (results), CVRP_SOLVE (cvrp-solve).
#SBATCH --job-name=cvrp-runs
#SBATCH --cpus-per-task=1
#SBATCH --time=00:10:00
#SBATCH --output=slurm-%A_%a.out
set -euo pipefail

runs=${RUNS:-30}
options=${OPTIONS:--q --time 60}
results=${RESULTS:-results}
solver=${CVRP_SOLVE:-cvrp-solve}
task=${SLURM_ARRAY_TASK_ID:?run this as a task of a Slurm job array}

mapfile -t instances < "${INSTANCES:-instances.txt}"
if (( task >= ${#instances[@]} * runs )); then
  echo "slurm_runs.sh: task $task is beyond ${#instances[@]} instances x $runs runs" >&2
  exit 1
fi
instance=${instances[task / runs]}
run=$(( task % runs + 1 ))
name=$(basename "$instance" .vrp)
printf -v out '%s/%s/run-%03d' "$results" "$name" "$run"
mkdir -p "$out"
# OPTIONS is a list of words: split on purpose.
# shellcheck disable=SC2086
"$solver" $options --run "$run" --out "$out" "$instance" > "$out/summary.txt"
