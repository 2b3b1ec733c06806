#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; skips those already present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache python3 python3-numpy lld
  libtsan2
  libgtest-dev libgmock-dev libbenchmark-dev
  libspdlog-dev libfmt-dev
  libpugixml-dev
  zlib1g-dev libdeflate-dev libssl-dev
  clang libclang-rt-14-dev
  lzma-dev
  libsqlite3-dev rapidjson-dev
  microsocks tinyproxy
  libcurl4-openssl-dev libcpp-httplib-dev
  libprotobuf-dev protobuf-compiler
  qt6-base-dev fonts-noto-cjk fonts-liberation2 fonts-dejavu-core
)

# One query for all of them (every start of the run command comes through here).
declare -A installed=()
while read -r name state; do
  [ "$state" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO=sudo
  else
    echo "install-deps: not root and no password-less sudo; install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
