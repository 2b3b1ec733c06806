#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the host against a copy of the
# shipped configuration folder, printing its log. With a display ($DISPLAY or
# $WAYLAND_DISPLAY) the host opens its window there; without one it runs on
# Qt's offscreen platform and prints where it saved a picture of the main window.
# Before the host, the demo quote server starts on 127.0.0.1:17400 (the port the shipped server lists
# name), so the terminal shows a live demo market with no network, and the demo trade server on
# 127.0.0.1:17500 (the shipped trade server list) and the demo watch-list service on 127.0.0.1:17600 (its
# demo passport users in config/trade/DemoWatchListService.ini); all stop when the host ends. With --ctp
# the simulated CTP front also starts on the CTP fronts of that list (127.0.0.1:17510-17513), with the
# demo investors of config/trade/DemoCtpInvestors.ini.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD=${VZ_RUN_BUILD_DIR:-build/run}
# The demo quote server (a test peer) is built in the same tree, without the tests. The tree is
# configured only when it is new or these options changed: later changes to the CMake files are
# picked up by the build itself, and a second start skips the seconds a configure takes.
CONFIGURE=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF -DVZ_BUILD_PEERS=ON)
CONFIGURED="$BUILD/.run-configure"
if [ ! -f "$BUILD/build.ninja" ] || [ "$(cat "$CONFIGURED" 2>/dev/null)" != "${CONFIGURE[*]}" ]; then
  cmake -S . -B "$BUILD" "${CONFIGURE[@]}"
  printf '%s' "${CONFIGURE[*]}" >"$CONFIGURED"
fi
cmake --build "$BUILD" -j "${VZ_JOBS:-$(nproc)}"

if [ ! -x "$BUILD/bin/Pivotapp" ]; then
  echo "run: the host program is not built yet" >&2
  exit 1
fi
# The host writes user settings under its configuration folder: it runs on a copy of config/ in the build
# folder (shipped files refreshed when they change, the user's own files kept), so the tree stays clean.
# The copy sits beside the program, where the libraries look for the installation's files too.
# Other arguments go to the host (--ctp starts the CTP client).
case " $* " in
  *" --config "*) ;;
  *)
    APP_CONFIG=$(realpath -m "$BUILD/bin/config")
    mkdir -p "$APP_CONFIG"
    cp -ru config/. "$APP_CONFIG/"
    set -- --config "$APP_CONFIG" "$@"
    ;;
esac

DEMO_PORT=${VZ_DEMO_QUOTE_PORT:-17400}
DEMO_OUT=$(mktemp)
"$BUILD/bin/quote_server_demo" --demo --port "$DEMO_PORT" --varieties config/Data/Dict/varieties.csv >"$DEMO_OUT" &
DEMO_PID=$!
# The trade server walks the same seeded market as the quote server (same varieties, seed and pace), so
# orders fill at the prices the quote list shows.
"$BUILD/bin/trade_server_demo" --port 17500 --accounts config/trade/DemoTradeAccounts.ini \
  --varieties config/Data/Dict/varieties.csv --table config/trade/DemoTradeVarieties.csv &
TRADE_PID=$!
"$BUILD/bin/watchlist_server_demo" --port 17600 --users config/trade/DemoWatchListService.ini >/dev/null &
WATCH_PID=$!
CTP_PID=
case " $* " in
  *" --ctp "*)
    "$BUILD/bin/ctp_front_demo" --fronts config/trade/config/skeleton.xml \
      --investors config/trade/DemoCtpInvestors.ini --varieties config/Data/Dict/varieties.csv &
    CTP_PID=$!
    echo "run: simulated CTP front on the CTP fronts of config/trade/config/skeleton.xml"
    ;;
esac
stop_demo() {
  kill "$DEMO_PID" "$TRADE_PID" "$WATCH_PID" $CTP_PID 2>/dev/null || true
  wait "$DEMO_PID" 2>/dev/null || true
  wait "$TRADE_PID" 2>/dev/null || true
  wait "$WATCH_PID" 2>/dev/null || true
  [ -z "$CTP_PID" ] || wait "$CTP_PID" 2>/dev/null || true
  rm -f "$DEMO_OUT"
}
trap stop_demo EXIT
# The server prints its port once it listens.
for _ in $(seq 50); do
  [ -s "$DEMO_OUT" ] && break
  kill -0 "$DEMO_PID" 2>/dev/null || break
  sleep 0.1
done
if [ -s "$DEMO_OUT" ]; then
  echo "run: demo quote server on 127.0.0.1:$(head -n1 "$DEMO_OUT")"
else
  echo "run: the demo quote server did not start (is port $DEMO_PORT taken?); the terminal runs without quotes" >&2
fi

# The host runs until it is told to stop; a signal to this script is passed on to it, and the demo
# server stops after it.
"$BUILD/bin/Pivotapp" "$@" &
HOST_PID=$!
trap 'kill -TERM "$HOST_PID" 2>/dev/null || true' INT TERM
status=0
wait "$HOST_PID" || status=$?
if kill -0 "$HOST_PID" 2>/dev/null; then
  status=0
  wait "$HOST_PID" || status=$?
fi
exit "$status"
