#!/usr/bin/env bash
# A screenshot of the viewer playing back a VEXT film with the saturation
# marks on: a band of pixels at the sensor's top (red) and the parts brighter
# than a lowered white level (cyan), with the count in the status bar and the
# statistics tab. The gui test SaturationTest.ShowForScreenshots sets it up.
# Usage: saturation-screenshot.sh [out.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/screenshot-env.sh"
out=$(realpath -m "${1:-$OV_BUILD/screenshots/saturation.png}")
mkdir -p "$(dirname "$out")"
ov_register_filter
cd "$OV_BUILD/bin"
OV_SATURATION_SCREENSHOT_DIR="Z:$work" ov_shot_start timeout 300 wine ./gui_tests.exe \
  --gtest_filter=SaturationTest.ShowForScreenshots
ov_shot_wait saturation.ready
sleep 0.5
import -window root -display "$DISPLAY" "$out"
touch "$work/saturation.done"
echo "screenshot: $out"
