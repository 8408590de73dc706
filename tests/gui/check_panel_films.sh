#!/usr/bin/env bash
# Reads the film that the recording panel exported (VextPanelTest) with
# ffprobe and ffmpeg: frame count, size and rate, and the pixels of one
# decoded frame against the image processor's rendering of that frame.
set -euo pipefail
source "$(dirname "$0")/../support/check_film.sh"
dir=$1/avi
check_film "$dir/test.old.avi" "$dir/film.txt" "$dir/frame"

# Every other film the panel tests left, each with the frame count the
# viewer told the user (films.txt: "path-under-panel_out frames").
if [ -f "$1/films.txt" ]; then
  while read -r film frames; do
    read_frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
      -of csv=p=0 "$1/$film")
    if [ "$read_frames" != "$frames" ]; then
      echo "$film: the viewer said $frames frames, ffprobe read '$read_frames'" >&2
      exit 1
    fi
    echo "$film: $frames frames"
  done < <(tr -d '\r' <"$1/films.txt")
fi
