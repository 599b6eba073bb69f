#!/usr/bin/env bash
# Installs what is missing, builds both configurations and runs the whole
# test suite in each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

# The window tests drive a private X server, whose pace on a loaded host is
# not ours: when they are all that failed, they run once more, alone.
run_tests() {
  local dir=$1 failed
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)") && return 0
  failed="$dir/Testing/Temporary/LastTestsFailed.log"
  [ -s "$failed" ] && ! grep -qv ':Window' "$failed" || return 1
  echo "== only window tests failed; once more:"
  cat "$failed"
  (cd "$dir" && ctest --output-on-failure --rerun-failed)
}

for config in release sanitize; do
  echo "== $config"
  "$root/scripts/build.sh" "$config"
  run_tests "$root/build/$config"
done
