#!/usr/bin/env bash
# Installs what is missing and builds everything into build/.  Sourced by
# ./test.sh and ./run.sh.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(g++ cmake pkg-config qt6-base-dev libicu-dev libsdl2-dev libgtest-dev
          fonts-ipafont-gothic xvfb xauth libgl-dev poppler-utils libcups2-dev)
# The print spooler that the printing test starts for itself: CUPS's
# scheduler, its client programs and its copying filter, without what they
# recommend (printer discovery and its daemons).
spooler_packages=(cups-daemon cups-client cups-core-drivers)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
missing_spooler=()
for p in "${spooler_packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing_spooler+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_spooler[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]} ${missing_spooler[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
  if [ ${#missing_spooler[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
      "${missing_spooler[@]}" >/dev/null
  fi
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
