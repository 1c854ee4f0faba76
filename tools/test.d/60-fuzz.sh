#!/usr/bin/env bash
# The fuzz targets under ASan and UBSan, each for a bounded time from the
# committed seeds; any finding fails the suite. A longer run:
# tools/fuzz.sh <seconds>.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${BRAMBLE_FUZZ_SECONDS:-30}
echo "building the fuzz targets in build/fuzz (clang, ASan, UBSan;" \
     "about a minute on two cores the first time)"
bash fuzz/build.sh >/dev/null
work=$(mktemp -d /tmp/bramble-fuzz-XXXXXX)
status=0
for target in value_conversion page_script page_reader; do
  echo "fuzz_$target: $seconds s from the committed seeds"
  bash fuzz/run_target.sh "$target" "$seconds" "$work/$target" || status=1
done
if [ $status -eq 0 ]; then
  rm -rf "$work"
else
  echo "findings and logs kept in $work"
fi
exit $status
