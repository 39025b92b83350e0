#!/usr/bin/env bash
# Unpacks the Debian package into a temporary root with dpkg -x and starts
# both programs from there, so they run with only what the package brings
# and the libraries it depends on: nothing of the build folder.
#   package_runs.sh PACKAGE.deb APP_ID
# Exits 77 (skipped) when the package has not been built.
set -euo pipefail
deb="$1"
app_id="$2"
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "no package ${deb:-(none configured)}: skipped (bash scripts/package builds it)"
  exit 77
fi
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

fail=0
# What the desktop, man and dpkg look for, each where they look for it.
for file in usr/bin/setout usr/bin/setout-cli \
            "usr/share/applications/$app_id.desktop" \
            "usr/share/metainfo/$app_id.metainfo.xml" \
            usr/share/icons/hicolor/scalable/apps/setout.svg \
            usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/setout.png \
            usr/share/man/man1/setout.1.gz usr/share/man/man1/setout-cli.1.gz \
            usr/share/doc/setout/copyright usr/share/doc/setout/changelog.Debian.gz \
            usr/share/lintian/overrides/setout; do
  if [ ! -s "$root/$file" ]; then
    echo "missing from the package: /$file"
    fail=1
  fi
done

# The programs write their settings and default folders under the home
# folder: a temporary one, so the test leaves nothing behind.
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" XDG_RUNTIME_DIR="$root/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

if ! help="$("$root/usr/bin/setout-cli" --help)" || ! grep -q '^Usage:' <<<"$help"; then
  echo "setout-cli --help from the package failed:"
  echo "$help"
  fail=1
fi

# setout runs until it is quit: still running after 5 s (timeout's 124) is
# the pass; any other status means it stopped or crashed at start-up.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/setout" || status=$?
if [ "$status" -ne 124 ]; then
  echo "setout from the package ended with status $status within 5 s"
  fail=1
fi
exit "$fail"
