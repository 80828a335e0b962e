#!/usr/bin/env bash
# Fails, naming each file, when a C or C++ source of the repository differs
# from the repository's .clang-format. The layering test's fixtures are
# inputs of that test, kept as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.hpp' '*.h' '*.c' ':!:tests/layering/fixtures/**' |
  xargs -0 -P "$(nproc)" -n 64 clang-format --dry-run -Werror
