#!/usr/bin/env bash
# Runs the stacking test on a display of its own with a window manager
# (Xvfb and openbox); exits 77, which CTest counts as skipped, when the
# display tools are missing.
set -u
test_binary=$1
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
# Up to 30 s each for the display and the window manager on a loaded machine.
for _ in $(seq 300); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
unset QT_QPA_PLATFORM
QT_QPA_PLATFORM=xcb "$test_binary"
