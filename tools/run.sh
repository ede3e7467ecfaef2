#!/usr/bin/env bash
# Builds the program (only the program: no tests, no benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh veltrano
exec ./build/app/veltrano
