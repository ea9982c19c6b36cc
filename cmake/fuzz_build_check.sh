#!/bin/sh
# The CTest entry `fuzz_build`: configures and builds the libFuzzer targets (fuzz/) with clang in
# a folder of their own, so that a change which breaks their build fails the suite where
# developers see it. Nothing is fuzzed (`./dev fuzz` does that, with the sanitizers): the
# libraries get the fuzzer's coverage and no optimisation, which is what building them needs.
# Skipped (77) when clang or its libFuzzer runtime (libclang-rt-14-dev) is missing.
#   fuzz_build_check.sh <source folder> <build folder>
set -eu
source_dir="$1"
build_dir="$2"
jobs="${QM_JOBS:-2}"

if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
  echo "clang is not installed: the fuzz targets are not built"
  exit 77
fi
runtime="$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)"
if [ ! -f "$runtime" ]; then
  echo "clang's libFuzzer runtime is not installed (libclang-rt-14-dev): the fuzz targets are not built"
  exit 77
fi

if [ ! -f "$build_dir/build.ninja" ]; then
  # Build type None: no optimisation and no debug information, the cheapest build that links.
  CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DQM_FUZZ=ON -DQM_RAPIDJSON_SSE2=OFF -DQM_BENCHMARKS_IN_ALL=OFF >"$build_dir.configure.log" 2>&1 || {
    cat "$build_dir.configure.log"
    rm -rf "$build_dir"
    exit 1
  }
fi
cmake --build "$build_dir" --target qm_fuzz_targets -- -j "$jobs"
