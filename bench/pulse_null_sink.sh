#!/usr/bin/env bash
# bench_sound_in_play through a PulseAudio null sink, with the server's own cost: installs
# PulseAudio and ALSA's pulse plugin for the run when they are missing (Debian, as root),
# starts a private server with a null sink, runs the bench, and then stops the server and
# removes exactly the packages it installed.
#   bash bench/pulse_null_sink.sh [BUILD_DIR [BINARY...]]
set -euo pipefail
build=${1:-build}
shift || true
apt_get() { flock /tmp/tumkins-apt.lock apt-get -o DPkg::Lock::Timeout=600 "$@"; }
installed_now() { dpkg-query -W -f='${Package} ${Status}\n' | awk '/install ok installed/ {print $1}' | sort; }

work=$(mktemp -d /tmp/tumkins-pulse-XXXXXX)
installed_before=$(installed_now)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  added=$(comm -13 <(echo "$installed_before") <(installed_now) | tr '\n' ' ')
  if [ -n "$added" ]; then
    echo "removing what was installed for the bench: $added"
    DEBIAN_FRONTEND=noninteractive apt_get purge -y -q $added >/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

missing=()
for package in pulseaudio libasound2-plugins; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "installing for the bench: ${missing[*]}"
  apt_get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive apt_get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

export HOME=$work XDG_RUNTIME_DIR=$work PULSE_RUNTIME_PATH=$work/runtime
socket=$work/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --log-target=file:"$work/server.log" \
  -L module-null-sink -L "module-native-protocol-unix socket=$socket auth-anonymous=1" &
server=$!
for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
echo "pcm.!default { type pulse server \"unix:$socket\" }" > "$work/asound.conf"

for binary in "${@:-}"; do
  PULSE_SERVER=unix:$socket TUMKINS_BENCH_ALSA_CONFIG=$work/asound.conf TUMKINS_BENCH_SERVER=$server \
    "$build/bench_sound_in_play" ${binary:+"$binary"}
done
