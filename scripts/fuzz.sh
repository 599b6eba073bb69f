#!/usr/bin/env bash
# A fuzzing campaign by hand: scripts/fuzz.sh TARGET [SECONDS] [JOBS]
# runs the fuzz target TARGET of the sanitize build for SECONDS (600) with
# JOBS workers (1), on its corpus in build/sanitize/fuzz-corpus/TARGET, which
# grows from run to run, seeded from the kit's own files. It prints the
# executions, the coverage and every finding; a finding is kept in
# build/sanitize/fuzz-findings/TARGET and ends the run with status 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/sanitize
# A target a file fuzz/NAME.cpp; seeds.cpp makes the seeds.
targets=$(cd "$root/fuzz" && ls *.cpp | sed 's/\.cpp$//' | grep -vx seeds | tr '\n' ' ')
usage() {
    echo "usage: $0 TARGET [SECONDS] [JOBS]" >&2
    echo "targets:" $targets >&2
    exit 2
}
[ $# -ge 1 ] && [ $# -le 3 ] || usage
target=$1
seconds=${2:-600}
jobs=${3:-1}
echo " $targets " | grep -q " $target " || usage
[[ $seconds =~ ^[1-9][0-9]*$ && $jobs =~ ^[1-9][0-9]*$ ]] || usage

[ -f "$build/CMakeCache.txt" ] || "$root/scripts/build.sh" sanitize
# One build at a time, when several campaigns start together.
flock "$build/.fuzz-build.lock" \
    cmake --build "$build" -j "$(nproc)" --target "fuzz_$target" fuzz_seeds starter game > /dev/null

corpus=$build/fuzz-corpus/$target
seeds=$build/fuzz-seeds/$target
findings=$build/fuzz-findings/$target
log=$build/fuzz-logs/$target.log
rm -rf "$seeds"
mkdir -p "$corpus" "$findings" "$(dirname "$log")"
"$build/fuzz/fuzz_seeds" "$target" "$seeds" "$build/starter" "$build/game"

marker=$findings/.started
touch "$marker"
args=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
      -artifact_prefix="$findings/")
[ "$jobs" -gt 1 ] && args+=(-fork="$jobs")
echo "fuzz_$target: $seconds s, $jobs job(s); log in $log"
start=$(date +%s)
status=0
(cd "$build/fuzz" && "./fuzz_$target" "${args[@]}" "$corpus" "$seeds") > "$log" 2>&1 || status=$?
elapsed=$(( $(date +%s) - start ))

# The last status line: "#N ... cov: C ft: F corp: K" (with one job) or
# "#N: cov: C ft: F corp: K" (with several).
last=$(grep -E '^#[0-9]+:?[[:space:]]' "$log" | tail -n 1 || true)
execs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<< "$last")
cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<< "$last")
ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<< "$last")
corp=$(sed -nE 's/.* corp: ([0-9]+).*/\1/p' <<< "$last")
units=$(sed -nE 's/^stat::number_of_executed_units: ([0-9]+)/\1/p' "$log" | tail -n 1)
[ -n "$units" ] && execs=$units
execs=${execs:-0}
echo "executions:  $execs in $elapsed s ($(( execs / (elapsed > 0 ? elapsed : 1) )) a second)"
echo "coverage:    ${cov:-?} edges, ${ft:-?} features, corpus of ${corp:-?} inputs"

found=$(find "$findings" -type f -newer "$marker" ! -name '.started')
if [ -n "$found" ] || [ "$status" -ne 0 ]; then
    echo "findings:"
    for f in $found; do echo "  $f"; done
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -n 20 | sed 's/^/  /' || true
    [ "$status" -ne 0 ] && echo "  (libFuzzer ended with status $status; see the log)"
    echo "  to see one again: $build/fuzz/fuzz_$target FILE; once mended, the file goes into fuzz/regressions/$target/"
    exit 1
fi
echo "findings:    none"
