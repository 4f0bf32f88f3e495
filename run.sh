#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo installation under
# build/demo and starts one edition (Talvora by default) from its folder.
set -euo pipefail
cd "$(dirname "$0")"
edition="${1:-Talvora}"
case "$edition" in
  Talvora|Sembrin|Quellan|Dravik) ;;
  *) echo "Unknown edition: $edition (Talvora, Sembrin, Quellan or Dravik)" >&2; exit 2 ;;
esac
source scripts/setup.sh
./build/tools/demodata/demodata "$PWD/build/demo" "$PWD/build/src/app" "$PWD/src/editions"

cd "build/demo/$edition"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # xvfb-run -a takes the first free display number and an authority file
  # of its own: say both from inside, where they are known.
  export SDL_AUDIODRIVER=dummy
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    echo "No display: $1 runs under Xvfb on display $DISPLAY with SDL'"'"'s dummy audio driver."
    echo "To look at it: DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY xwd -root -silent > screen.xwd"
    exec "./$1"' run.sh "$edition"
fi
exec "./$edition"
