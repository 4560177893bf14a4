#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "audio/segment_wav.h"
#include "audio/vad_events.h"
#include "recording_sink.h"
#include "shell/base64.h"

namespace zorv::audio {
namespace {

using testing_support::base64_decode;
using testing_support::RecordingSink;

std::uint32_t read_u32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

std::int16_t read_i16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

TEST(SegmentWav, TwentyFrameSegmentLayout) {
  const auto wav = encode_segment_wav_base64(std::vector<float>(10240, 0.25f));
  ASSERT_TRUE(wav) << wav.error();
  const auto bytes = base64_decode(wav.value());
  ASSERT_EQ(bytes.size(), 20524u);
  EXPECT_EQ((bytes.size() - 44) / 32, 640u);  // the page's duration formula, in ms

  const unsigned char header[] = {'R', 'I', 'F', 'F', 0x24, 0x50, 0,   0,   'W', 'A',  'V',  'E',  'f', 'm',  't',
                                  ' ', 16,  0,   0,   0,    1,    0,   1,   0,   0x80, 0x3e, 0,    0,   0x00, 0x7d,
                                  0,   0,   2,   0,   16,   0,    'd', 'a', 't', 'a',  0x00, 0x50, 0,   0};
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 44),
            std::vector<unsigned char>(header, header + 44));
  EXPECT_EQ(read_u32(bytes, 40), 20480u);
  EXPECT_EQ(read_u32(bytes, 4), 20516u);
  EXPECT_EQ(read_i16(bytes, 44), 8191);
}

TEST(SegmentWav, LongestSegmentSizes) {
  const struct {
    std::size_t frames, wav_bytes, base64_chars;
  } cases[] = {{469, 480300, 640400}, {782, 800812, 1067752}};
  for (const auto& c : cases) {
    const auto wav = encode_segment_wav_base64(std::vector<float>(c.frames * 512, -0.3f));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav.value().size(), c.base64_chars);
    EXPECT_EQ(base64_decode(wav.value()).size(), c.wav_bytes);
  }
}

TEST(SegmentWav, SampleConversion) {
  const struct {
    float in;
    std::int16_t out;
  } cases[] = {
      {1.0f, 32767},
      {-1.0f, -32767},
      {0.5f, 16383},
      {-0.5f, -16383},
      {1.5f, 32767},
      {-1.5f, -32768},
      {0.99999f, 32766},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 32767},
      {-std::numeric_limits<float>::infinity(), -32768},
  };
  std::vector<float> samples;
  for (const auto& c : cases) samples.push_back(c.in);
  const auto wav = encode_segment_wav_base64(samples);
  ASSERT_TRUE(wav);
  const auto bytes = base64_decode(wav.value());
  ASSERT_EQ(bytes.size(), 44 + 2 * samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(read_i16(bytes, 44 + 2 * i), cases[i].out) << "sample " << cases[i].in;
  }
}

TEST(SegmentWav, Base64MatchesRfc4648Vectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& [plain, encoded] : vectors) {
    std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
    EXPECT_EQ(base64_encode(bytes), encoded);
  }
}

TEST(AudioPayloads, RmsIsShortestRoundTripDecimal) {
  const std::pair<float, std::string> cases[] = {
      {0.0f, "0.0"},
      {1.0f, "1.0"},
      {0.012345679f, "0.012345679"},
      {0.5f, "0.5"},
      {1e-10f, "1e-10"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(format_rms(value), text);
  EXPECT_EQ(level_payload(AudioSource::Mine, 0.0f), R"({"source":"self","rms":0.0})");
}

TEST(AudioPayloads, KeysInFixedOrder) {
  EXPECT_EQ(speech_edge_payload(AudioSource::Remote, 1700000000123), R"({"source":"remote","ts":1700000000123})");
  EXPECT_EQ(segment_payload(AudioSource::Mine, 7, 10, 20, "AAAA"),
            R"({"source":"self","segId":7,"tsStart":10,"tsEnd":20,"wavB64":"AAAA"})");
  EXPECT_EQ(audio_error_payload(AudioSource::Remote, "VAD init error: x"),
            R"({"source":"remote","message":"VAD init error: x"})");
}

std::vector<VadOutput> utterance() {
  std::vector<VadOutput> out;
  out.push_back(SpeechStart{320});
  out.push_back(Level{0.25f});
  out.push_back(Segment{std::vector<float>(512 * 20, 0.1f), 0, 640});
  out.push_back(SpeechPause{640});
  return out;
}

TEST(EmitVadEvents, EventsInOrderWithBaseAdded) {
  RecordingSink sink;
  emit_vad_events({sink, AudioSource::Remote, 1000000}, utterance());
  const auto events = sink.events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].name, "audio:speech_start");
  EXPECT_EQ(events[0].payload, R"({"source":"remote","ts":1000320})");
  EXPECT_EQ(events[1].name, "audio:level");
  EXPECT_EQ(events[1].payload, R"({"source":"remote","rms":0.25})");
  EXPECT_EQ(events[2].name, "audio:segment");
  const auto segment = events[2].json();
  EXPECT_EQ(segment["tsStart"], 1000000);
  EXPECT_EQ(segment["tsEnd"], 1000640);
  EXPECT_EQ(base64_decode(segment["wavB64"]).size(), 44u + 2 * 512 * 20);
  EXPECT_EQ(events[3].name, "audio:speech_pause");
  EXPECT_EQ(events[3].payload, R"({"source":"remote","ts":1000640})");  // equals the segment's tsEnd
}

TEST(EmitVadEvents, SegmentIdsIncreaseByOneAcrossSourcesAndRuns) {
  RecordingSink sink;
  // Two "runs" of both sources, interleaved.
  emit_vad_events({sink, AudioSource::Remote, 0}, utterance());
  emit_vad_events({sink, AudioSource::Mine, 0}, utterance());
  emit_vad_events({sink, AudioSource::Remote, 5000}, utterance());
  emit_vad_events({sink, AudioSource::Mine, 5000}, utterance());
  const auto segments = sink.named("audio:segment");
  ASSERT_EQ(segments.size(), 4u);
  const std::uint64_t first = segments[0].json()["segId"];
  EXPECT_GE(first, 1u);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].json()["segId"].get<std::uint64_t>(), first + i);
  }
  EXPECT_EQ(segments[1].json()["source"], "self");
}

TEST(EmitVadEvents, EmitFailureIsLoggedAndTheRestStillSent) {
  RecordingSink sink;
  sink.fail_with("no window");
  testing::internal::CaptureStderr();
  emit_vad_events({sink, AudioSource::Mine, 0}, utterance());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sink.events().size(), 4u);
  std::string expected;
  for (int i = 0; i < 4; ++i) expected += "[audio:Mine] emit failed: no window\n";
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace zorv::audio
