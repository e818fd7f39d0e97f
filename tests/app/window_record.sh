#!/usr/bin/env bash
# Records a window run of the game driven by real pointer input: under a
# virtual display, xdotool taps the chapter map's first chapter and the
# panel's Start, then by turns drags the stick up (the hero walks toward the
# next room) and lets go (he stands and shoots), and taps where the perk
# choice's Claim button is, until the game is told to quit.
# usage: window_record.sh GAME OUT-DIR ROUNDS
# Writes OUT-DIR/window.qvr and OUT-DIR/window.log (the game's output).
set -u
game=$1 out=$2 rounds=${3:-8}
mkdir -p "$out"
rm -rf "$out/data" "$out/window.qvr"
# A free display of our own.
Xvfb -displayfd 5 -screen 0 1280x1088x24 5>"$out/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 300); do [ -s "$out/display" ] && break; sleep 0.1; done
display=$(cat "$out/display")
[ -n "$display" ] || { echo "the virtual display did not start"; exit 1; }
export DISPLAY=":$display" LIBGL_ALWAYS_SOFTWARE=1
"$game" --size 540x960 --data-dir "$out/data" --record "$out/window.qvr" >"$out/window.log" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --name Quivra | head -n 1)
[ -n "$wid" ] || { echo "no game window"; kill "$pid"; exit 1; }
for _ in $(seq 600); do grep -q "startup: ready" "$out/window.log" && break; sleep 0.1; done
sleep 1
tap() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
tap 145 300   # chapter 1 on the map
sleep 1.5
tap 270 627   # Start
sleep 5
for _ in $(seq "$rounds"); do
  # Drag: press below the hero and push up.
  xdotool mousemove --window "$wid" 270 780 mousedown 1
  for y in 760 740 720 700 680; do
    xdotool mousemove --window "$wid" 270 "$y"
    sleep 0.05
  done
  sleep 1.5
  xdotool mouseup 1
  sleep 4
  tap 155 630   # the perk choice's Claim, when it is up
  sleep 0.5
done
kill -TERM "$pid"
wait "$pid"
