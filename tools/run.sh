#!/usr/bin/env bash
# Builds the program and starts it from its bundle in the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
app="build/bundle/KZ-500 Librarian.app/KZ-500 Librarian"
if [ ! -x "$app" ]; then
  echo "The application itself is not built yet; the libraries and their tests are." >&2
  exit 1
fi
exec "$app" "$@"
