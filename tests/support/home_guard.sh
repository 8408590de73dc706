#!/usr/bin/env bash
# Tests write only into scratch folders of their own. Wine maps the user's
# documents folder (and desktop, pictures, ...) into the home folder, so a
# test that saves there by default leaves files in $HOME: `record LIST` notes
# the files there (outside hidden folders) and image and film files anywhere
# two levels down before the tests, `compare LIST` fails on any new one.
set -euo pipefail
list=$2
files() {
  {
    find "$HOME" -maxdepth 2 -type f -not -path "$HOME/.*" 2>/dev/null
    find "$HOME" -maxdepth 2 -type f \( -iname '*.tif' -o -iname '*.bmp' -o -iname '*.avi' -o -iname '*.info' \) \
      2>/dev/null
  } | sort -u
}
case $1 in
  record) files >"$list" ;;
  compare)
    new=$(comm -13 "$list" <(files))
    if [ -n "$new" ]; then
      echo "the tests left files in $HOME:"
      echo "$new" | head -20
      exit 1
    fi
    echo "no files left in $HOME"
    ;;
esac
