#!/usr/bin/env bash
# Installs what the tests need, checks that every include points down the
# layers, builds, and runs every test offscreen; then the same suite again
# built with AddressSanitizer and UndefinedBehaviorSanitizer (skip that second
# pass with TOLVI_NO_SANITIZE=1).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh $(cat scripts/packages.txt) $(cat scripts/test-packages.txt)
python3 scripts/check-layers.py
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-test -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# A private CUPS with PDF queues: the print tests send real jobs to it.
cups_env="$(bash scripts/cups-start.sh)" # stops the run when it fails
eval "$cups_env"
trap 'bash scripts/cups-start.sh stop' EXIT
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
if [ "${TOLVI_NO_SANITIZE:-0}" != 1 ]; then
  bash scripts/sanitize.sh build-asan
fi
