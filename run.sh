#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the editor.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORV_TESTS=OFF -DSORV_BENCH=OFF >/dev/null
cmake --build build/release --target fumenta
exec build/release/app/editor/fumenta "$@"
