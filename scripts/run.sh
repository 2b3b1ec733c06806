#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the host against a copy of the
# shipped configuration folder, printing its log. With a display ($DISPLAY or
# $WAYLAND_DISPLAY) the host opens its window there; without one it runs on
# Qt's offscreen platform and prints where it saved a picture of the main window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD=${VZ_RUN_BUILD_DIR:-build/run}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF
cmake --build "$BUILD" -j "$(nproc)"

if [ ! -x "$BUILD/bin/Pivotapp" ]; then
  echo "run: the host program is not built yet" >&2
  exit 1
fi
# The host writes user settings under its configuration folder: it runs on a copy of config/ in the build
# folder (shipped files refreshed when they change, the user's own files kept), so the tree stays clean.
# Other arguments go to the host (--ctp starts the CTP client).
case " $* " in
  *" --config "*) ;;
  *)
    APP_CONFIG=$(realpath -m "$BUILD/app/config")
    mkdir -p "$APP_CONFIG"
    cp -ru config/. "$APP_CONFIG/"
    set -- --config "$APP_CONFIG" "$@"
    ;;
esac
exec "$BUILD/bin/Pivotapp" "$@"
