#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor in its workspace,
# in a window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" release
cd "$root/build/release/workspace"
exec "$root/build/release/editor/velk"
