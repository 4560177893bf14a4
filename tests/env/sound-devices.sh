#!/usr/bin/env bash
# The test session's sound devices, made through the pulse protocol so that PulseAudio and
# PipeWire's pulse server get the same ones:
#   "speakers"      48 kHz stereo, what the computer plays (its monitor is the loopback source)
#   "speakers_alt"  44.1 kHz stereo, a second output to switch to
#   "mic_feed"      48 kHz mono; what a test "says" into the microphone goes here
#   "virtual_mic"   the microphone: mic_feed's monitor remapped as a mono source (PipeWire would
#                   make it stereo without channels=1)
# Returns once the server reports the defaults (PipeWire applies them a moment after pactl returns).
set -euo pipefail
pactl load-module module-null-sink sink_name=speakers rate=48000 channels=2 sink_properties=device.description=Test_Speakers >/dev/null
pactl load-module module-null-sink sink_name=speakers_alt rate=44100 channels=2 sink_properties=device.description=Test_Headphones >/dev/null
pactl load-module module-null-sink sink_name=mic_feed rate=48000 channels=1 sink_properties=device.description=Mic_Feed >/dev/null
pactl load-module module-remap-source source_name=virtual_mic master=mic_feed.monitor channels=1 \
  source_properties=device.description=Test_Microphone >/dev/null
for _ in $(seq 200); do
  pactl set-default-sink speakers 2>/dev/null && pactl set-default-source virtual_mic 2>/dev/null &&
    [[ "$(pactl get-default-sink)" == speakers && "$(pactl get-default-source)" == virtual_mic ]] && exit 0
  sleep 0.1
done
echo "the default devices did not become speakers and virtual_mic" >&2
exit 1
