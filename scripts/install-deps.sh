#!/usr/bin/env bash
# Installs the Debian packages SViewer needs to build, run and test; with "checks", also
# those of the static checks and the Debian package's build and checks, which CI runs
# after the suite.
# Quiet and quick when everything is already there; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format
  # clang's sanitizer and libFuzzer runtimes are only a recommendation of clang,
  # so --no-install-recommends leaves them out; llvm-14 symbolizes sanitizer reports.
  libclang-rt-14-dev llvm-14
  qt6-base-dev qt6-base-dev-tools libqt6svg6 libgl-dev
  libsqlite3-dev libcurl4-openssl-dev libssl-dev libboost-locale-dev gettext
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3
  xvfb xauth python3 python3-pyftpdlib python3-openssl python3-dbfread chromium
  openssh-server openssl
  qt6-httpserver-dev qt6-websockets-dev python3-websockets python3-jsonschema
  fonts-dejavu-core
  # Qt's own dialog texts in the display's language.
  qt6-translations-l10n
  # The headless display reports to systemd; the autostart entry is validated.
  libsystemd-dev desktop-file-utils
)
if [ "${1:-}" = checks ]; then
  packages+=(clang-tidy dpkg-dev lintian appstream systemd man-db)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
