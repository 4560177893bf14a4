#!/usr/bin/env bash
# Runs a command inside a private desktop session made for tests, then takes it down:
#   Xvfb + openbox (+ xcompmgr), a D-Bus session bus, an unlocked gnome-keyring Secret Service,
#   and a sound server (PulseAudio, or PipeWire with ZORV_SOUND_SERVER=pipewire) whose null sinks
#   stand in for speakers and a microphone.
# HOME, XDG_* and the runtime folder all point into a fresh temporary folder, so nothing of the
# user's own session is touched and nothing is left behind.
#   usage: tests/env/with-test-env.sh COMMAND [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ "${ZORV_TEST_ENV_INNER:-}" != 1 ]]; then
  root=$(mktemp -d /tmp/zorv-test-env.XXXXXX)
  mkdir -p "$root/home" "$root/run" "$root/config" "$root/data" "$root/cache" "$root/tmp"
  chmod 700 "$root/run"
  cleanup() {
    # The session's own processes are in our process group's children; end them by name of root.
    [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
    pkill -f -- "$root" 2>/dev/null || true
    rm -rf "$root"
  }
  trap cleanup EXIT
  # Xvfb picks a free display itself and tells us which.
  exec 3< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp +extension Composite +extension RANDR 2>"$root/xvfb.log" & echo "pid $!"; wait)
  read -r _ xvfb_pid <&3
  read -r display <&3
  export DISPLAY=":$display"
  export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" XDG_CONFIG_HOME="$root/config" \
         XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache" ZORV_TEST_ENV_ROOT="$root" \
         TMPDIR="$root/tmp"
  unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
  # No accessibility bus: nothing in the tests reads it and it only adds processes and noise.
  export NO_AT_BRIDGE=1
  ZORV_TEST_ENV_INNER=1 dbus-run-session -- "$here/with-test-env.sh" "$@"
  exit $?
fi

# --- inside the D-Bus session -------------------------------------------------------------
root="$ZORV_TEST_ENV_ROOT"
pids=()
stop_all() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
             [[ "${ZORV_SOUND_SERVER:-pulseaudio}" == pulseaudio ]] && pulseaudio --kill 2>/dev/null
             true
}
trap stop_all EXIT

openbox --sm-disable >"$root/openbox.log" 2>&1 & pids+=($!)
xcompmgr >"$root/xcompmgr.log" 2>&1 & pids+=($!)

# Secret Service: a "login" collection created and unlocked without asking anyone.
eval "$(printf 'test-password' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
export GNOME_KEYRING_CONTROL 2>/dev/null || true

# Sound server under our runtime folder: PulseAudio, or with ZORV_SOUND_SERVER=pipewire PipeWire
# and its pulse server (wireplumber as session manager). Both are reached through PULSE_SERVER
# and get the same devices (sound-devices.sh).
export PULSE_RUNTIME_PATH="$root/run/pulse" PULSE_STATE_PATH="$root/pulse-state"
mkdir -p "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
case "${ZORV_SOUND_SERVER:-pulseaudio}" in
  pulseaudio)
    pulseaudio -n -L "module-native-protocol-unix auth-anonymous=1 socket=$PULSE_RUNTIME_PATH/native" \
      --daemonize=yes --exit-idle-time=-1 --system=false --use-pid-file=yes \
      --log-target=file:"$root/pulse.log" 2>/dev/null || echo "warning: pulseaudio did not start" >&2
    ;;
  pipewire)
    pipewire >"$root/pipewire.log" 2>&1 & pids+=($!)
    # Its clients give up at once when the daemon's socket is not there yet.
    for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/pipewire-0" ]] && break; sleep 0.05; done
    wireplumber >"$root/wireplumber.log" 2>&1 & pids+=($!)
    pipewire-pulse >"$root/pipewire-pulse.log" 2>&1 & pids+=($!)
    ;;
  *)
    echo "ZORV_SOUND_SERVER must be pulseaudio or pipewire, not ${ZORV_SOUND_SERVER}" >&2
    exit 2
    ;;
esac
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
if ! "$here/sound-devices.sh"; then
  echo "warning: the test sound devices are not all there; the sound server's log:" >&2
  tail -n 20 "$root"/pulse.log "$root"/pipewire*.log "$root"/wireplumber.log 2>/dev/null >&2
fi
# Null sinks render far ahead while nobody records them; a low-latency recorder on each
# monitor keeps them in real time, so a new capture gets sound at once.
for sink in $(pactl list short sinks 2>/dev/null | cut -f2); do
  parec --device="$sink.monitor" --latency-msec=10 --raw >/dev/null 2>&1 & pids+=($!)
done
# The keepers themselves get their first sound only after about two seconds.
sleep 2

# Wait until the window manager runs, so windows are managed from the first one on.
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

set +e
"$@"
status=$?
exit $status
