#!/usr/bin/env bash
# A small filesystem for the full-disk tests: `mount DIR SIZE` mounts a tmpfs
# of SIZE at DIR and leaves the marker DIR/.small-disk in it; where mounting is
# not allowed, DIR stays an ordinary folder without the marker and those tests
# are skipped. `umount DIR` takes it away again.
set -uo pipefail
dir=$2
case $1 in
  mount)
    mkdir -p "$dir"
    mountpoint -q "$dir" && umount "$dir"
    if mount -t tmpfs -o "size=$3" tmpfs "$dir" 2>/dev/null; then
      touch "$dir/.small-disk"
      echo "small filesystem of $3 at $dir"
    else
      echo "no small filesystem here: the full-disk tests are skipped"
    fi
    ;;
  umount)
    mountpoint -q "$dir" && umount "$dir"
    rm -rf "$dir"
    ;;
esac
exit 0
