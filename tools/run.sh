#!/usr/bin/env bash
# Builds the program and starts it from its bundle in the build tree; arguments are files to open.
#   KZ_MIDI_DRIVER=emulated bash tools/run.sh    starts it with an emulated KZ-500 instead of the MIDI ports
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "run.sh: there is no display to show the program on: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  echo "Start it from a desktop session (or over ssh -X)." >&2
  exit 1
fi
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
exec "build/bundle/KZ-500 Librarian.app/KZ-500 Librarian" "$@"
