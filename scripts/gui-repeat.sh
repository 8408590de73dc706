#!/usr/bin/env bash
# Runs the GUI suite RUNS times in a row (default 20) while the other test
# programs run over and over beside it, to show that the suite passes on a
# busy machine, not only on a quiet one. It works on a copy of the built
# programs in a scratch folder (its own Wine prefix), so the build may go on.
#   scripts/gui-repeat.sh [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-20}
snap=$(mktemp -d /tmp/ovrepeat.XXXXXX)
cp -a "$here/../build/bin" "$snap/bin"
mkdir -p "$snap/tests/gui" "$snap/load"
export OV_BUILD=$snap
source "$here/wine-env.sh"
load=""
finish() {
  if [ -n "$load" ]; then kill "$load" 2>/dev/null || true; fi
  ov_cleanup
  rm -rf "$snap"
}
trap finish EXIT
ov_start_display
ov_start_wine
ov_register_filter
(
  cd "$snap/load"
  while true; do
    for program in camera_tests render_tests dshow_tests; do
      wine "$snap/bin/$program.exe" --gtest_brief=1 >/dev/null 2>&1 || true
    done
  done
) &
load=$!
passed=0
for run in $(seq 1 "$runs"); do
  log="$snap/run-$run.log"
  if (cd "$snap/tests/gui" && timeout 900 wine "$snap/bin/gui_tests.exe" --gtest_brief=1 >"$log" 2>&1); then
    passed=$((passed + 1))
    echo "run $run: passed ($(grep -a -o 'PASSED.*' "$log" | tail -1))"
  else
    echo "run $run: FAILED"
    grep -a -A4 'Failure\|FAILED' "$log" | head -40
    break
  fi
done
echo "$passed of $runs runs in a row passed"
[ "$passed" -eq "$runs" ]
