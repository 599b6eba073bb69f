#!/usr/bin/env bash
# Builds one configuration: release (gcc) or sanitize (clang with
# AddressSanitizer, UndefinedBehaviorSanitizer and the fuzz targets).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}
case "$config" in
  release)  args=(-DCMAKE_BUILD_TYPE=Release) ;;
  sanitize) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                  -DTORV_SANITIZE=ON -DTORV_FUZZ=ON) ;;
  *) echo "usage: $0 [release|sanitize]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$config" "${args[@]}" > /dev/null
cmake --build "$root/build/$config" -j "$(nproc)"
