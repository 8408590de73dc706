#!/usr/bin/env bash
# Screenshots of the panes with the most text, to look at alignment and
# clipping: a colour ZEL camera's options and statistics in the main window,
# then the New dialog (a type picked, then its list open), then a VEXT
# camera with its statistics shown. The gui test
# LayoutScreenshots.ShowForScreenshots sets each one up and waits while
# ImageMagick grabs the screen. Usage: layout-screenshots.sh [folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/screenshot-env.sh"
out=$(realpath -m "${1:-$OV_BUILD/screenshots}")
mkdir -p "$out"
cd "$OV_BUILD/bin"
OV_LAYOUT_SCREENSHOT_DIR="Z:$work" ov_shot_start timeout 300 wine ./gui_tests.exe \
  --gtest_filter=LayoutScreenshots.ShowForScreenshots
for shot in options new new-list vext-statistics; do
  ov_shot_wait "$shot.ready"
  sleep 0.3
  import -window root -display "$DISPLAY" "$out/layout-$shot.png"
  touch "$work/$shot.done"
  echo "screenshot: $out/layout-$shot.png"
done
