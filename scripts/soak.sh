#!/usr/bin/env bash
# The film soak (not part of the test command): the viewer records, plays,
# exports (AVI and TIFF in turn) and returns to setup N times (default 50).
# Each film is read as it comes: ffprobe counts the AVI's frames, the TIFF
# files are counted, and either must equal what the viewer told the user.
# Then the resident memory, handles and GDI objects per cycle, and the growth
# per cycle after five warm-up cycles (the target: under 1 MB).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/install-deps.sh"
source "$here/wine-env.sh"
trap 'rm -rf "$work"; ov_cleanup' EXIT
work=$(mktemp -d)
cycles=${1:-50}
ov_configure_and_build --target ovsoak ovdsource
ov_start_display
ov_start_wine
ov_register_filter
bad=0
first_rss="" first_cycle=5
while read -r kind a b c d e f g h i; do
  case $kind in
    FILM)  # FILM avi <path> <told>, or FILM tif <files> <told>
      if [ "$a" = avi ]; then
        film=$(winepath -u "$b")
        read_frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
          -of csv=p=0 "$film" || echo unreadable)
        rm -f "$film" "$film.info"
      else
        read_frames=$b
      fi
      [ "$read_frames" = "$c" ] || { echo "film $a: the viewer said $c frames, read $read_frames"; bad=1; }
      ;;
    CYCLE)
      rss=$c handles=$e
      printf 'cycle %3s  rss %7s kB  handles %5s  gdi %4s  user %4s\n' "$a" "$c" "$e" "$g" "$i"
      if [ "$a" = "$first_cycle" ]; then first_rss=$rss; first_handles=$handles; fi
      last_cycle=$a last_rss=$rss last_handles=$handles
      ;;
    BOX) echo "box: $a $b $c $d $e $f $g $h $i"; bad=1 ;;
    FAILURES) [ "$a" = 0 ] || bad=1 ;;
  esac
done < <(wine "$OV_BUILD/bin/ovsoak.exe" "$(winepath -w "$OV_ROOT/profiles/demo-vext.ovp")" "$(winepath -w "$work")" \
  "$cycles" | tr -d '\r')
if [ -n "$first_rss" ] && [ "$last_cycle" -gt "$first_cycle" ]; then
  LC_ALL=C awk -v r0="$first_rss" -v r1="$last_rss" -v h0="$first_handles" -v h1="$last_handles" \
    -v n="$((last_cycle - first_cycle))" 'BEGIN {
      printf "growth per cycle after cycle 5: %.1f kB resident, %.2f handles\n", (r1 - r0) / n, (h1 - h0) / n
      exit (r1 - r0) / n < 1024 ? 0 : 1 }' || bad=1
fi
[ "$bad" = 0 ] && echo "soak: every film read with the frame count told" || { echo "soak: FAILED"; exit 1; }
