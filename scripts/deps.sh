#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-serialport-dev
          libgl-dev zlib1g-dev libgtest-dev libgmock-dev qt6-qpa-plugins poppler-utils
          fonts-liberation
          # A virtual X display, on which bench/idle measures the windows as they paint.
          xvfb
          # bench/store counts the instructions of its steps under callgrind.
          valgrind
          # test_store_on_mounts mounts real FUSE file systems: bindfs, sshfs to an
          # sftp-server that socat serves on 127.0.0.1, and rclone.
          fuse3 bindfs sshfs openssh-sftp-server socat rclone)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
