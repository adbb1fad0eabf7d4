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
# the binary, the corpus the fuzzer grows, and any crashing input. Installs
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
    sources=(tests/sale/ticket_text/fuzz_ticket_text.cpp sale/ticket_text/*.cpp
             platform/text/cp1251.cpp platform/text/utf8.cpp platform/db/value.cpp)
    seeds=tests/sale/ticket_text/fixtures
    extra=(-dict=tests/sale/ticket_text/fuzz_ticket_text.dict -max_len=8192) ;;
  dbf)
    sources=(tests/platform/dbf/fuzz_dbf.cpp platform/dbf/*.cpp platform/text/*.cpp)
    seeds=tests/platform/dbf/fixtures
    extra=(-max_len=4096) ;;
  xls)
    sources=(tests/platform/xls/fuzz_xls.cpp platform/xls/*.cpp platform/db/value.cpp
             platform/text/cp1251.cpp platform/text/utf8.cpp)
    # Written below: the crafted workbooks of the tests, and those LibreOffice makes.
    seeds="$work/seeds"
    extra=(-dict=tests/platform/xls/fuzz_xls.dict -max_len=65536) ;;
  *) echo "usage: $0 ticket-text|dbf|xls [seconds] [work folder]" >&2; exit 2 ;;
esac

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

mkdir -p "$work/corpus"
if [ "$target" = xls ]; then
  mkdir -p "$seeds"
  clang++ -std=c++20 -g -O1 -I. tests/platform/xls/write_fuzz_seeds.cpp tests/platform/xls/crafted_workbooks.cpp \
    tests/platform/xls/biff_builder.cpp -o "$work/write_fuzz_seeds"
  "$work/write_fuzz_seeds" "$seeds"
  for source in tests/platform/xls/fixtures/*.fods; do
    sh tests/platform/xls/fixtures/make_fixture.sh "$source" "$seeds" || [ $? -eq 77 ]
  done
fi
clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow \
  -I. "${sources[@]}" -o "$work/fuzz"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The first folder is the corpus the fuzzer writes; the fixtures are read only.
"$work/fuzz" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${extra[@]}" \
  -artifact_prefix="$work/" -print_final_stats=1 \
  "$work/corpus" "$seeds"
