#!/usr/bin/env bash
# The installer in a Wine prefix of its own, made fresh in the scratch folder:
# a silent install; the installed viewer with the installed demo profile shows
# live frames; its About box shows the version of both version resources; a
# VEXT film is exported through the installed filter and read by ffprobe; a
# silent uninstall leaves none of its files, no registration of the filter
# and no preferences file, but the user's own profile; an ovlib3.dll the
# installer did not write is neither replaced nor removed.
# Usage: check_installer.sh SETUP.exe VERSION BIN SCRATCH SCREENSHOTS
set -euo pipefail
setup=$1 version=$2 bin=$3 work=$4 shots=$5
source "$(dirname "$0")/../support/check_film.sh"
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
clsid='{511FBE78-9A5C-4A1D-9C25-145852AAB88F}'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\OvWinShell'
viewer=""
finish() {
  [ -z "$viewer" ] || kill "$viewer" 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap finish EXIT
fail() { echo "$*" >&2; exit 1; }
reg_value() { wine reg query "$1" /v "$2" 2>/dev/null </dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"; }
# Waits for every process of the prefix, the uninstaller's copy of itself too.
settle() { wineserver -w; }

[ -f "$setup" ] || fail "no installer $setup"
case $(basename "$setup") in *"-$version-setup.exe") ;; *) fail "$setup does not carry version $version" ;; esac
rm -rf "$work" && mkdir -p "$work" "$shots"
wineboot -i >/dev/null 2>&1 </dev/null
settle
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null

echo "== silent install"
wine "$setup" /S </dev/null
settle
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "$version" ] || fail "no DisplayVersion $version"
dir_w=$(reg_value "$uninstall_key" InstallLocation)
dir=$(winepath -u "$dir_w" 2>/dev/null)
echo "installed in $dir_w"
installed=(ovwinshell.exe ovdsource.dll ovlib3.dll uninstall.exe Прочтите.txt
  profiles/demo-zel-mono.ovp profiles/demo-vext.ovp)
for f in "${installed[@]}"; do [ -f "$dir/$f" ] || fail "not installed: $f"; done
shortcut=$(echo "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/OvWinShell.lnk)
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
wine reg query "HKCR\\CLSID\\$clsid\\InprocServer32" </dev/null | tr -d '\r' >"$work/filter.txt"
grep -qF "$dir_w\\ovdsource.dll" "$work/filter.txt" && grep -q 'ThreadingModel *REG_SZ *Both' "$work/filter.txt" ||
  fail "the filter is not registered to the installed ovdsource.dll: $(cat "$work/filter.txt")"

echo "== the installed viewer with the installed demo profile"
(cd "$dir" && exec wine ./ovwinshell.exe "$dir_w\\profiles\\demo-zel-mono.ovp" </dev/null) &
viewer=$!
# Live frames: the frame view is not one flat colour and changes between shots.
live=0
for _ in $(seq 1 60); do
  sleep 1
  import -window root -display "$DISPLAY" "$work/shot.png" 2>/dev/null || continue
  convert "$work/shot.png" -crop 800x500+400+150 +repage -colorspace Gray "$work/view.pgm"
  spread=$(convert "$work/view.pgm" -format '%[fx:standard_deviation]' info:)
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || continue
  [ -f "$work/before.pgm" ] && ! cmp -s "$work/view.pgm" "$work/before.pgm" && live=1 && break
  mv "$work/view.pgm" "$work/before.pgm"
done
cp "$work/shot.png" "$shots/installed-viewer.png"
[ "$live" = 1 ] || fail "no live frames; last screenshot: $shots/installed-viewer.png"
echo "live frames: $shots/installed-viewer.png"

echo "== About box and version resources"
wine "$bin/ovinstallcheck.exe" about "$dir_w\\ovwinshell.exe" "$dir_w\\ovdsource.dll" </dev/null | tee "$work/about.txt"
grep -qx "about $version" <(tr -d '\r' <"$work/about.txt") || fail "the About box does not show $version"
sleep 0.5
import -window root -display "$DISPLAY" "$shots/installed-about.png"
wine "$bin/ovinstallcheck.exe" close </dev/null
wait "$viewer" || true
viewer=""
[ -f "$dir/ovwinshell.ini" ] || fail "the viewer wrote no preferences file beside itself"

echo "== a VEXT film exported through the installed filter"
(cd "$work" && wine "$bin/dshow_tests.exe" --gtest_brief=1 \
  --gtest_filter=VextFilmTest.RecordedFramesBecomeAnAviOfTheProcessedFrames </dev/null)
check_film "$work/dshow_out/vext.avi" "$work/dshow_out/vext.txt" "$work/dshow_out/vext_frame"

echo "== silent uninstall"
mine="$dir/profiles/мой профиль.ovp"
cp "$dir/profiles/demo-zel-mono.ovp" "$mine"
wine "$dir/uninstall.exe" /S </dev/null
settle
left=$(find "$dir" -type f)
[ "$left" = "$mine" ] || fail "after the uninstall, expected only the user's profile, found: ${left:-nothing}"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left"
for key in "HKCR\\CLSID\\$clsid" "HKCU\\Software\\Classes\\CLSID\\$clsid" "$uninstall_key" \
  "HKCR\\CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\$clsid"; do
  ! wine reg query "$key" >/dev/null 2>&1 </dev/null || fail "left in the registry: $key"
done
echo "no installed file, no preferences file, no registration left; the user's own profile kept"

echo "== an ovlib3.dll the installer did not write"
rm -rf "$dir" && mkdir -p "$dir"
echo "the maker's library" >"$dir/ovlib3.dll"
wine "$setup" /S </dev/null
settle
[ "$(cat "$dir/ovlib3.dll")" = "the maker's library" ] || fail "the install replaced a foreign ovlib3.dll"
wine "$dir/uninstall.exe" /S </dev/null
settle
[ "$(cat "$dir/ovlib3.dll")" = "the maker's library" ] || fail "the uninstall removed a foreign ovlib3.dll"
echo "a foreign ovlib3.dll is neither replaced nor removed"
