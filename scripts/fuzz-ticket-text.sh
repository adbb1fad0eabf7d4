#!/usr/bin/env bash
# Fuzzes the clipboard ticket reader with libFuzzer under AddressSanitizer and
# UBSan, seeded with the reader's fixtures and guided by its markers.
#
#   bash scripts/fuzz-ticket-text.sh [seconds] [work folder]
#
# seconds defaults to 600; the work folder (default build-fuzz/ticket-text)
# keeps the binary, the corpus the fuzzer grows, and any crashing input.
# Installs clang and its fuzzer runtime when missing. Exits non-zero when the
# fuzzer finds a crash, a hang, a leak or a sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-600}"
work="${2:-build-fuzz/ticket-text}"
case "$seconds" in '' | *[!0-9]*) echo "seconds must be a whole number: $seconds" >&2; exit 2 ;; esac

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
clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. \
  tests/sale/ticket_text/fuzz_ticket_text.cpp \
  sale/ticket_text/*.cpp \
  platform/text/cp1251.cpp platform/text/utf8.cpp platform/db/value.cpp \
  -o "$work/fuzz_ticket_text"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The first folder is the corpus the fuzzer writes; the fixtures are read only.
"$work/fuzz_ticket_text" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -dict=tests/sale/ticket_text/fuzz_ticket_text.dict \
  -artifact_prefix="$work/" -print_final_stats=1 \
  "$work/corpus" tests/sale/ticket_text/fixtures
