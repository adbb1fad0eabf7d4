#!/usr/bin/env bash
# Sets up, builds (AddressSanitizer + UBSan) and runs every test.
# Also starts the server suite's own Firebird server on loopback (an instance
# beside any the machine runs, scripts/firebird-server.sh) and stops it at the
# end.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
eval "$($sudo bash scripts/firebird-server.sh start)"
trap '$sudo bash scripts/firebird-server.sh stop' EXIT

jobs=$(nproc)
# Line tables only (-g1): the sanitizers' reports still name file and line,
# and the build takes a quarter less time and half the disk.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
  -DMV_SANITIZE=ON -DMV_BUILD_TESTS=ON -DMV_BUILD_BENCH=ON -DMV_WERROR=ON \
  -DMV_SANITIZE_FLOAT_CAST=ON
cmake --build build-test -j "$jobs"

# Firebird's engine keeps pools for the life of the process; leak reports
# there are not ours.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# The tests' own Firebird log lines go to the test server's log folder
# (as root), never to the machine's.
bash scripts/firebird-server.sh client \
  ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 600
