#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang, seeds them from the generated data set
# and the game's own files, and runs them.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]   each target for SECONDS (default 600), in turn
#   bash scripts/fuzz.sh --runs N [TARGET...]    each target for N executions after its corpus
#   bash scripts/fuzz.sh --smoke                 CI's regression run: a fixed number of
#                                                executions per target after its whole corpus
#   bash scripts/fuzz.sh --list                  the target names
#
# Targets: archive level settings hiscores password picture16 picture24 sound song.
# New inputs that reach new code go to build-fuzz/corpus/TARGET; a crash, leak, timeout or
# out-of-memory input is written to build-fuzz/crashes/ and ends that target's run with an
# error. After the fault is fixed, copy the input into tests/fuzz/corpus/TARGET/ so that every
# later run (CI's too) replays it. KESTRUNE_FUZZ_BUILD_DIR picks another build folder, and
# KESTRUNE_FUZZ_ARGS adds libFuzzer options (for example "-jobs=2 -workers=2": the jobs' logs are
# build-fuzz/jobs/TARGET/fuzz-JOB.log).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_FUZZ_BUILD_DIR:-$top/build-fuzz}
targets_all=(archive level settings hiscores password picture16 picture24 sound song)
smoke_runs=2000

mode=run
seconds=600
if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${targets_all[@]}"
    exit 0
elif [ "${1:-}" = "--smoke" ]; then
    mode=smoke
    shift
elif [ "${1:-}" = "--runs" ] && [[ "${2:-}" =~ ^[0-9]+$ ]]; then
    mode=runs
    runs=$2
    shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${targets_all[@]}")

bash "$top/scripts/deps.sh" fuzz
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The plain build makes the data set and the archive tool that unpacks it into seeds.
plain=${KESTRUNE_BUILD_DIR:-$top/build}
if [ ! -f "$plain/run/data/.stamp" ] || [ ! -x "$plain/tools/zdatool" ]; then
    # shellcheck disable=SC2086
    cmake -S "$top" -B "$plain" -G Ninja ${KESTRUNE_CMAKE_ARGS:-} >/dev/null
    cmake --build "$plain" --target dataset zdatool
fi
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DKESTRUNE_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzzers

# Seeds: every file of the data set, each under the targets that read its kind.
seeds=$build/seeds
if [ ! -f "$seeds/.stamp" ] || [ "$plain/run/data/.stamp" -nt "$seeds/.stamp" ]; then
    rm -rf "$seeds"
    mkdir -p "$seeds"/{archive,level,picture,sound,song} "$seeds/unpacked"
    for zda in "$plain"/run/data/*.zda; do
        name=$(basename "$zda" .zda)
        # The small archives whole; every archive's entries by kind.
        [ "$(stat -c %s "$zda")" -le 65536 ] && cp "$zda" "$seeds/archive/"
        "$plain/tools/zdatool" extract "$zda" "$seeds/unpacked/$name" >/dev/null
    done
    cp "$plain/run/test.lev" "$seeds/level/"
    for file in "$plain/run/test.bmp" "$plain/run/testbck.bmp"; do
        [ -f "$file" ] && [ "$(stat -c %s "$file")" -le 131072 ] && cp "$file" "$seeds/picture/"
    done
    for file in "$seeds"/unpacked/*/*; do
        base=$(basename "$file")
        dir=$(basename "$(dirname "$file")")
        case "$file" in
            *.lev) cp "$file" "$seeds/level/$dir-$base" ;;
            *.wav) cp "$file" "$seeds/sound/$dir-$base" ;;
            *.xm) cp "$file" "$seeds/song/$dir-$base" ;;
            *.bmp) [ "$(stat -c %s "$file")" -le 131072 ] && cp "$file" "$seeds/picture/$dir-$base" ;;
        esac
    done
    rm -rf "$seeds/unpacked"
    touch "$seeds/.stamp"
fi

passed=0
failed=0
for t in "${targets[@]}"; do
    kind=${t%16}
    kind=${kind%24}
    corpus=$build/corpus/$t
    mkdir -p "$corpus" "$build/crashes"
    dirs=("$corpus")
    [ -d "$top/tests/fuzz/corpus/$kind" ] && dirs+=("$top/tests/fuzz/corpus/$kind")
    [ -d "$seeds/$kind" ] && dirs+=("$seeds/$kind")
    options=(-artifact_prefix="$build/crashes/$t-" -rss_limit_mb=2048 -timeout=20
             -print_final_stats=1)
    [ -f "$top/tests/fuzz/dict/$kind.dict" ] && options+=(-dict="$top/tests/fuzz/dict/$kind.dict")
    if [ "$mode" = smoke ]; then
        options+=(-runs=$smoke_runs -seed=1)
    elif [ "$mode" = runs ]; then
        options+=(-runs="$runs")
    else
        options+=(-max_total_time="$seconds")
    fi
    # With -jobs=N each job writes its own log, fuzz-JOB.log, into the folder it starts in.
    jobs=$build/jobs/$t
    rm -rf "$jobs"
    mkdir -p "$jobs"
    echo "== fuzz_$t"
    # shellcheck disable=SC2086
    if ! (cd "$jobs" && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
        "$build/tests/fuzz/fuzz_$t" "${options[@]}" ${KESTRUNE_FUZZ_ARGS:-} "${dirs[@]}" \
        >"$build/fuzz_$t.log" 2>&1); then
        tail -n 60 "$build/fuzz_$t.log"
        for log in "$jobs"/fuzz-*.log; do
            [ -f "$log" ] && grep -qE "^(==[0-9]+==ERROR|SUMMARY|artifact_prefix)" "$log" &&
                tail -n 60 "$log"
        done
        echo "fuzz_$t FAILED (log: $build/fuzz_$t.log, jobs' logs: $jobs/)"
        failed=$((failed + 1))
        continue
    fi
    passed=$((passed + 1))
    for log in "$build/fuzz_$t.log" "$jobs"/fuzz-*.log; do
        [ -f "$log" ] || continue
        grep -qE "^stat::number_of_executed_units" "$log" || continue
        [ "$log" = "$build/fuzz_$t.log" ] || echo "-- $(basename "$log")"
        grep -E "^stat::(number_of_executed_units|new_units_added|peak_rss_mb)|cov: .*ft:" \
            "$log" | tail -n 4
    done
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
