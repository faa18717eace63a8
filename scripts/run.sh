#!/usr/bin/env bash
# Builds Zavizov and starts it from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/Zavizov
exec ./Zavizov
