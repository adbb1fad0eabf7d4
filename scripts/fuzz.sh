#!/usr/bin/env bash
# Fuzzes one of our readers of outside input with libFuzzer under
# AddressSanitizer and UBSan, seeded with the reader's fixtures.
#
#   bash scripts/fuzz.sh <target> [seconds] [work folder]
#
# targets: ticket-text (the clipboard ticket reader), dbf (the dBASE reader),
# xls (the .xls reader, seeded with the crafted workbooks of its tests and the
# workbooks LibreOffice, when installed, writes from its fixtures).
# seconds defaults to 600; the work folder (default build-fuzz/<target>) keeps
# the build, the corpus the fuzzer grows, and any crashing input. Installs
# clang and its fuzzer runtime when missing. Exits non-zero when the fuzzer
# finds a crash, a hang, a leak or a sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."

target="${1:-}"
seconds="${2:-600}"
work="${3:-build-fuzz/$target}"
case "$seconds" in '' | *[!0-9]*) echo "seconds must be a whole number: $seconds" >&2; exit 2 ;; esac

extra=()
case "$target" in
  ticket-text)
    seeds=tests/sale/ticket_text/fixtures
    extra=(-dict=tests/sale/ticket_text/fuzz_ticket_text.dict -max_len=8192) ;;
  dbf)
    seeds=tests/platform/dbf/fixtures
    extra=(-max_len=4096) ;;
  xls)
    # Written below: the crafted workbooks of the tests, and those LibreOffice makes.
    seeds="$work/seeds"
    extra=(-dict=tests/platform/xls/fuzz_xls.dict -max_len=65536) ;;
  *) echo "usage: $0 ticket-text|dbf|xls [seconds] [work folder]" >&2; exit 2 ;;
esac
name="fuzz_${target//-/_}"

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# libFuzzer's runtime comes with clang's runtime package on Debian 12.
fuzzer_links() {
  command -v clang++ >/dev/null 2>&1 &&
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
      clang++ -fsanitize=fuzzer -x c++ - -o /dev/null >/dev/null 2>&1
}
if ! fuzzer_links; then
  $sudo apt-get update
  $sudo apt-get install -y clang libclang-rt-14-dev
fi

# The target and its sources come from CMake (tests/CMakeLists.txt,
# mv_add_fuzz_target), the same lists the test build compiles and runs.
# Every object is instrumented for coverage; the target links libFuzzer.
sanitizers=address,undefined,float-cast-overflow
build="$work/build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fno-omit-frame-pointer -fsanitize=fuzzer-no-link,$sanitizers -fno-sanitize-recover=undefined,float-cast-overflow" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" \
  -DMV_FUZZ=ON -DMV_BUILD_TESTS=ON -DMV_BUILD_BENCH=OFF -DMV_WERROR=OFF >/dev/null
build_targets=("$name")
if [ "$target" = xls ]; then build_targets+=(xls_fuzz_seeds); fi
cmake --build "$build" --target "${build_targets[@]}"

mkdir -p "$work/corpus"
if [ "$target" = xls ]; then
  "$build/fuzz/xls_fuzz_seeds" "$seeds"
  for source in tests/platform/xls/fixtures/*.fods; do
    sh tests/platform/xls/fixtures/make_fixture.sh "$source" "$seeds" || [ $? -eq 77 ]
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The first folder is the corpus the fuzzer writes; the fixtures are read only.
"$build/fuzz/$name" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${extra[@]}" \
  -artifact_prefix="$work/" -print_final_stats=1 \
  "$work/corpus" "$seeds"
