#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs it. Usage: scripts/sanitize.sh [build-dir] (default build-asan/).
#
# Leak checking is off: Qt, fontconfig and the GL/offscreen plugins keep
# process-lifetime allocations that LeakSanitizer reports as leaks, which drown
# any real finding. Every other ASan check and every UBSan check stays on, and
# the first UBSan report stops the test that raised it. A report in any test's
# output fails the run even when the test passed, since a process a test
# starts may be muted; the .xls reader process aborts its parent itself.
#
# app.aux embeds QtWebEngine, whose Chromium frees some objects through a
# base-class pointer of another size (new-delete-type-mismatch inside
# libQt6WebEngineCore, not in our code). It runs on its own with only that
# check off; ctest cannot take the option because the test's environment
# property sets ASAN_OPTIONS itself.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-asan}"
jobs="${JOBS:-$(nproc)}"
start=$(date +%s)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DTOLVI_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$dir" -j"$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
junit="$(cd "$dir" && pwd)/sanitize-junit.xml"
ctest --test-dir "$dir" --output-on-failure -j"$jobs" -E '^app\.aux$' \
    --output-junit "$junit" --test-output-size-passed 50000000 || status=$?
reports='ERROR: [A-Za-z]*Sanitizer|runtime error:|WARNING: ThreadSanitizer'
if grep -qE "$reports" "$junit"; then
    echo "sanitizer reports in the output of passing tests:"
    grep -nE "$reports" "$junit"
    status=1
fi
if [ -x "$dir/tests/tst_app_aux" ]; then
    echo "app.aux (new_delete_type_mismatch=0):"
    (cd "$dir/tests" &&
        ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0 QTWEBENGINE_DISABLE_SANDBOX=1 \
            QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox" ./tst_app_aux >aux.log 2>&1 &&
        ! grep -qE "$reports" aux.log && echo "app.aux passed") || { status=1; cat "$dir/tests/aux.log"; }
fi
echo "sanitize.sh: $(($(date +%s) - start)) s"
exit $status
