#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config ccache lld
      qt6-base-dev libfontconfig-dev libqt6opengl6-dev qt6-charts-dev qt6-pdf-dev qt6-svg-dev qt6-translations-l10n
      qcoro-qt6-dev nlohmann-json3-dev libxlsxwriter-dev libzint-dev libcups2-dev
      libcpp-httplib-dev libgtest-dev libbenchmark-dev libcurl4-openssl-dev cups-daemon cups-client
      python3 unzip xvfb xauth poppler-utils zbar-tools fonts-roboto fonts-dejavu-core fonts-urw-base35
      g++-mingw-w64-x86-64)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
