#!/usr/bin/env bash
# Installs what is missing, builds both configurations and runs the whole
# test suite in each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
for config in release sanitize; do
  echo "== $config"
  "$root/scripts/build.sh" "$config"
  (cd "$root/build/$config" && ctest --output-on-failure -j "$(nproc)")
done
