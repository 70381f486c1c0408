#!/usr/bin/env bash
# Builds the program and its program folder, then starts it on its default case.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target limnova

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: there is no display (DISPLAY is not set); Limnova needs a desktop to show its windows." >&2
  exit 2
fi
# No argument: the program reads the default case of its own folder.
exec build/program/limnova
