#!/usr/bin/env bash
# Builds the libFuzzer targets in their own clang build and runs each one.
#   FUZZ_SECONDS  run time per target (default 60)
#   FUZZ_BUILD    build directory (default build-fuzz)
# Fails on a crash, a leak, a timeout or memory growth past the limit.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
flags="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer"

CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTRUM_BUILD_TESTS=OFF -DKESTRUM_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" --target LanDecoderFuzz ReplyHandlingFuzz -j "$(nproc)"

for target in LanDecoder ReplyHandling; do
    corpus="$build/fuzz/corpus-$target"
    mkdir -p "$corpus"
    cp -n fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
    echo "== fuzzing $target for ${seconds}s"
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/fuzz/lsan.supp" QT_QPA_PLATFORM=offscreen \
        "$build/fuzz/${target}Fuzz" "$corpus" -max_total_time="$seconds" -rss_limit_mb=1024 \
        -malloc_limit_mb=512 -timeout=10 -max_len=65536 -print_final_stats=1
done
