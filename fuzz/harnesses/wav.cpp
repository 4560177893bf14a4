// Device buffers (16-bit or float samples, any bytes at all) through the conversion to float
// batches and the segment WAV encoding: the file always has the fixed 44-byte header, its sizes,
// and one in-range 16-bit sample per float with the float's sign.
#include <cmath>
#include <cstring>
#include <span>

#include "audio/capture/sample_batches.h"
#include "audio/segment_wav.h"
#include "documents/base64.h"
#include "fuzz_support.h"

using namespace zorv;

namespace {

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto format = (data[0] & 1) ? audio::SampleFormat::F32 : audio::SampleFormat::I16;
  const auto batch = audio::batch_from_buffer(format, std::as_bytes(std::span(data + 1, size - 1)));
  const auto encoded = audio::encode_segment_wav_base64(batch);
  fuzz::check(encoded.ok(), "encoding failed");
  const auto decoded = documents::decode_base64_strict(encoded.value());
  fuzz::check(decoded.ok(), "the WAV is not standard base64");
  const std::string* wav = &decoded.value();

  static const std::string kHeader("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x80\x3e\0\0\0\x7d\0\0\x02\0\x10\0data",
                                   40);
  const std::size_t data_bytes = batch.size() * 2;
  fuzz::check(wav->size() == 44 + data_bytes, "file size is not 44 + 2n");
  fuzz::check(wav->compare(8, 32, kHeader, 8, 32) == 0 && wav->compare(0, 4, "RIFF") == 0, "header fields");
  fuzz::check(u32_at(*wav, 4) == 36 + data_bytes && u32_at(*wav, 40) == data_bytes, "header sizes");
  for (std::size_t i = 0; i < batch.size(); ++i) {
    std::int16_t pcm;
    std::memcpy(&pcm, wav->data() + 44 + 2 * i, 2);
    const float x = batch[i];
    fuzz::check(pcm == audio::pcm16_from_float(x), "a sample other than its conversion");
    if (std::isnan(x)) {
      fuzz::check(pcm == 0, "NaN is not silence");
    } else {
      fuzz::check(pcm == 0 || (pcm > 0) == (x > 0), "a sample changed sign");
      fuzz::check(std::abs(x) < 1.0f || std::abs(pcm) >= 32767, "a full-scale sample did not saturate");
      fuzz::check(std::abs(static_cast<float>(pcm)) <= std::abs(x) * 32767.0f + 1e-3f, "a sample grew");
    }
  }
  return 0;
}
