#!/usr/bin/env bash
# Runs the stacking test on a display of its own with a window manager
# (Xvfb and openbox); exits 77, which CTest counts as skipped, when the
# display tools are missing.
set -u
test_binary=$1
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
# Xvfb takes a display number nobody uses and writes it once it is ready: a
# number of our own choosing may be another run's display, whose window
# manager and windows would then answer our questions.
numberfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
xvfb=$!
wm=
trap 'kill $wm $xvfb 2>/dev/null; rm -f "$numberfile"' EXIT
# Up to 30 s each for the display and the window manager on a loaded machine.
for _ in $(seq 300); do [ -s "$numberfile" ] && break; sleep 0.1; done
[ -s "$numberfile" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$numberfile")
openbox >/dev/null 2>&1 &
wm=$!
# (Before the window manager is up xprop answers "no such atom on any
# window", so only a window id counts.)
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
for _ in $(seq 300); do wm_up && break; sleep 0.1; done
wm_up || { echo "openbox did not start"; exit 1; }
unset QT_QPA_PLATFORM
QT_QPA_PLATFORM=xcb "$test_binary"
