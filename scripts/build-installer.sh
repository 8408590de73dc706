#!/usr/bin/env bash
# Installs what is missing and builds the Windows installer with NSIS:
# build/dist/OvWinShell-<version>-setup.exe (the version is project()'s in
# the top-level CMakeLists.txt). The test command builds it too, with
# everything else, and its `installer` entry tries it under Wine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/install-deps.sh"
source "$here/wine-env.sh"
ov_configure_and_build --target installer
ls "$OV_BUILD"/dist/OvWinShell-*-setup.exe
