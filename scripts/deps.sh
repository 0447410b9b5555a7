#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its tools need (Debian 12).
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang-format clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-translations-l10n qt6-charts-dev libqt6opengl6-dev libgl-dev
  firebird3.0-server-core firebird3.0-server firebird3.0-utils firebird-dev
  libsodium-dev libicu-dev zlib1g-dev libzint-dev libxlsxwriter-dev libfreexl-dev libzip-dev
  libgtest-dev libgmock-dev googletest
  fonts-noto-cjk fonts-wqy-microhei
  xvfb xauth poppler-utils
  dpkg-dev lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq || true
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
