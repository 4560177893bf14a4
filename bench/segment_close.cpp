// How long after the end of speech the other party's segmenter closes the segment, in audio time,
// with the real voice model and no capture, sound server or page: the part of "end of speech ->
// segment at the page" that the segmenter itself takes (the 320 ms silence window, the rest of the
// frame the speech ended in, and the frames the model still hears as speech).
//   build/bench/zorv-segment-close FILE
// FILE holds 48 kHz stereo 32-bit float samples (sox ... -r 48000 -c 2 -t f32 FILE). The audio is
// fed in 10 ms batches, as the device delivers it, after 0 to 30 ms of leading silence (so the end
// of speech falls at different places in its frame) and followed by 1 s of silence. Prints one
// line of JSON: {"closeMs": [one delay per offset]}.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <variant>
#include <vector>

#include "audio/segmenter/speech_segmenter.h"
#include "audio/vad/silero_vad.h"

using namespace zorv::audio;

namespace {

constexpr std::uint32_t kRate = 48000;
constexpr std::size_t kBatchFrames = kRate / 100;

// Milliseconds from the end of the speech to the end of the batch that closed its segment; -1 when
// no segment closed.
double close_delay_ms(const std::vector<float>& speech, std::size_t lead_frames) {
  auto detector = shared_silero_vad()->create_detector(AudioSource::Remote, kVadSampleRate, kVadFrameSamples);
  if (!detector) {
    std::cerr << "VAD init error: " << detector.error() << '\n';
    std::exit(1);
  }
  SpeechSegmenter segmenter(segmenter_settings_for(AudioSource::Remote, kRate, 2), std::move(detector).value());
  std::vector<float> audio(lead_frames * 2, 0.0f);
  audio.insert(audio.end(), speech.begin(), speech.end());
  const double speech_end_ms = static_cast<double>(audio.size() / 2) * 1000.0 / kRate;
  audio.resize(audio.size() + kRate * 2, 0.0f);
  for (std::size_t at = 0; at + kBatchFrames * 2 <= audio.size(); at += kBatchFrames * 2) {
    for (const auto& output : segmenter.process(std::span<const float>(audio).subspan(at, kBatchFrames * 2))) {
      if (std::holds_alternative<Segment>(output)) {
        return static_cast<double>((at / 2) + kBatchFrames) * 1000.0 / kRate - speech_end_ms;
      }
    }
  }
  return -1.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zorv-segment-close FILE (48 kHz stereo f32)\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<float> speech;
  for (float x; in.read(reinterpret_cast<char*>(&x), sizeof x);) speech.push_back(x);
  if (speech.size() < kRate) {
    std::cerr << "the file holds less than half a second of stereo audio\n";
    return 1;
  }
  std::cout << "{\"closeMs\":[";
  for (std::size_t i = 0; i < 16; ++i) {
    std::cout << (i ? "," : "") << close_delay_ms(speech, i * kRate / 500);  // 2 ms steps
  }
  std::cout << "]}\n";
  return 0;
}
