#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  build-essential cmake pkg-config \
  libwxgtk3.2-dev libgtk-3-dev libplist-dev libimobiledevice-dev libusbmuxd-dev usbmuxd libexpat1-dev libcurl4-openssl-dev \
  libzip-dev zlib1g-dev libjpeg-dev libheif-dev libffmpegthumbnailer-dev libssl-dev libsqlite3-dev sqlite3 \
  gettext libgtest-dev wx3.2-i18n \
  librsvg2-bin desktop-file-utils \
  libheif-examples ffmpeg \
  xvfb xauth x11-utils imagemagick xdg-utils \
  fonts-dejavu-core fonts-noto-cjk \
  clang libclang-rt-dev clang-format
