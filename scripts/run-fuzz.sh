#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60) on its seed corpus in fuzz/corpus/<name>/.
# New inputs go to build-fuzz/fuzz-corpus/<name>/, so the seeds in the repository stay as they
# are; a crashing input is kept as build-fuzz/fuzz-artifacts/<name>-crash-<hash>. Exits 1 when
# a target fails, after running all of them.
set -uo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Whole stacks for leaks: the image library is built without frame pointers.
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0

failed=()
for seeds in "$root"/fuzz/corpus/*/; do
  name=$(basename "$seeds")
  target=$build/bin/${name}_fuzz
  if [ ! -x "$target" ]; then
    echo "fuzz: no target $target for the corpus $seeds (build the fuzz preset)" >&2
    failed+=("$name")
    continue
  fi
  corpus=$build/fuzz-corpus/$name
  mkdir -p "$corpus" "$build/fuzz-artifacts"
  log=$build/fuzz-artifacts/$name.log
  start=$SECONDS
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/fuzz-artifacts/$name-" "$corpus" "$seeds" >"$log" 2>&1; then
    echo "fuzz: $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
                         grep -o '[0-9]*$') runs in $((SECONDS - start)) s, no fault"
  else
    echo "fuzz: $name FAILED; the end of $log:" >&2
    tail -n 40 "$log" >&2
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failing targets: ${failed[*]}" >&2
  exit 1
fi
