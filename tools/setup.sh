#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need, and
# makes the machine-wide shared data folder. Quiet and quick when everything is
# already there.
set -euo pipefail

# fonts-liberation (not fonts-liberation2) holds Liberation Sans Narrow, which
# the windows are drawn with. cups-daemon is the print scheduler the printing
# tests start a private copy of, with printers of their own (never the
# machine's scheduler).
packages=(
  cmake g++ make ccache pkg-config
  qt6-base-dev qt6-base-private-dev qt6-serialport-dev libgl-dev libxkbcommon-dev
  libsqlite3-dev sqlite3
  libcups2-dev
  libgtest-dev libbenchmark-dev python3
  fonts-liberation fonts-dejavu-core
  xvfb xauth x11-xkb-utils libx11-data
  openbox libxcb1-dev libxcb-xtest0-dev libxcb-xkb-dev
  poppler-utils
  cups-daemon
)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The user who runs the setup (through sudo, or as themselves); none when root
# runs it directly.
member=${SUDO_USER:-}
[ -z "$member" ] && [ "$(id -u)" -ne 0 ] && member=$(id -un)

# The shared data folder of the practice computer: every user in the group
# "tavistel" writes the one Settings.ini and database in it. Group-writable and
# set-group-ID, so what one user makes there belongs to the group. Add a user
# with: sudo usermod -aG tavistel <user> (then log in again).
shared_base=${VELTRANO_SHARED_DATA_BASE:-/var/lib/tavistel}
shared=$shared_base/Tavistel/VTNK7
if [ ! -d "$shared" ] || [ "$(stat -c %G "$shared")" != tavistel ]; then
  getent group tavistel >/dev/null || $sudo groupadd --system tavistel
  for folder in "$shared_base" "$shared_base/Tavistel" "$shared"; do
    $sudo install -d -m 2775 -g tavistel "$folder"
    $sudo chgrp tavistel "$folder"
    $sudo chmod 2775 "$folder"
  done
  if [ -n "$member" ]; then $sudo usermod -aG tavistel "$member"; fi
fi

# The serial ports the instrument is on (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*)
# belong to the group "dialout": only its members (and root) may open them. Add a user
# with: sudo usermod -aG dialout <user> (then log in again).
if [ -n "$member" ] && getent group dialout >/dev/null && [[ " $(id -nG "$member") " != *" dialout "* ]]; then
  $sudo usermod -aG dialout "$member"
  echo "$member joins the group dialout, to open the instrument's serial port: log in again for it to count."
fi
