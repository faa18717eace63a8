#!/usr/bin/env bash
# Configures and builds Zavizov into build/ (the program folder is build/Zavizov).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# A source file added to a folder does not re-run moc and uic by itself in an existing build
# tree: let them look at every target again (they only regenerate what changed).
find build -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build build "$@"
