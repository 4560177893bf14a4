#include "audio/vad/silero_vad.h"

#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_events.h"
#include "audio/vad/ort_api.h"
#include "audio/vad/ort_library.h"
#include "audio/vad/ort_version.h"

// The Silero VAD v5 model (16 kHz, opset 15), linked into the program at build time.
extern "C" const unsigned char zorv_silero_vad_model[];
extern "C" const unsigned long zorv_silero_vad_model_size;

namespace zorv::audio {

namespace {

using namespace ort;

// The v5 model wants each frame preceded by the last 64 samples of the previous one.
constexpr std::size_t kContextSamples = 64;
constexpr std::size_t kInputSamples = kContextSamples + kVadFrameSamples;
constexpr std::size_t kStateValues = 2 * 1 * 128;

constexpr std::array<const char*, 3> kInputNames{"input", "state", "sr"};
constexpr std::array<const char*, 2> kOutputNames{"output", "stateN"};

// Takes the message out of a failed status and releases it.
std::string take_error(const OrtApi* api, OrtStatus* status) {
  std::string message = api->GetErrorMessage(status);
  api->ReleaseStatus(status);
  return message;
}

// The loaded model, shared by every detector of the process. ORT sessions accept concurrent Run calls.
class OrtModel {
 public:
  OrtModel() = default;
  OrtModel(const OrtModel&) = delete;
  OrtModel& operator=(const OrtModel&) = delete;
  ~OrtModel() {
    if (!api) return;
    if (memory) api->ReleaseMemoryInfo(memory);
    if (session) api->ReleaseSession(session);
    if (env) api->ReleaseEnv(env);
  }

  // Fills the object; on failure what was created is released later.
  Result<void> load();

  const OrtApi* api = nullptr;
  OrtEnv* env = nullptr;
  OrtSession* session = nullptr;
  OrtMemoryInfo* memory = nullptr;

 private:
  Result<void> check(OrtStatus* status, std::string_view what) {
    if (!status) return {};
    return fail(std::string(what) + ": " + take_error(api, status));
  }
  Result<void> configure(OrtSessionOptions* options);
  Result<void> has_names(bool inputs, const auto& wanted);
};

Result<void> OrtModel::load() {
  const auto opened = ort_api_base();
  if (!opened) return fail(opened.error());
  const OrtApiBase* base = opened.value();
  const std::string version = base->GetVersionString ? base->GetVersionString() : "";
  const auto api_version = ort_api_version_for(version);
  if (!api_version) return fail(api_version.error());
  api = base->GetApi(api_version.value());
  if (!api)
    return fail("ONNX Runtime " + version + " does not provide API version " + std::to_string(api_version.value()));

  if (auto made =
          check(api->CreateEnv(ORT_LOGGING_LEVEL_ERROR, "zorv-vad", &env), "creating the ONNX Runtime environment");
      !made)
    return made;
  OrtSessionOptions* options = nullptr;
  if (auto made = check(api->CreateSessionOptions(&options), "creating session options"); !made) return made;
  Result<void> configured = configure(options);
  api->ReleaseSessionOptions(options);
  if (!configured) return configured;

  if (auto named = has_names(true, kInputNames); !named) return named;
  if (auto named = has_names(false, kOutputNames); !named) return named;
  return check(api->CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &memory), "creating memory info");
}

Result<void> OrtModel::configure(OrtSessionOptions* options) {
  // One thread per evaluation: a 32 ms frame takes well under a millisecond, and two workers run
  // side by side without competing for a thread pool.
  if (auto set = check(api->SetIntraOpNumThreads(options, 1), "setting intra-op threads"); !set) return set;
  if (auto set = check(api->SetInterOpNumThreads(options, 1), "setting inter-op threads"); !set) return set;
  if (auto set = check(api->SetSessionGraphOptimizationLevel(options, ORT_ENABLE_ALL), "setting optimisation level");
      !set)
    return set;
  return check(api->CreateSessionFromArray(env, zorv_silero_vad_model, zorv_silero_vad_model_size, options, &session),
               "loading the voice model");
}

// Inputs and outputs are addressed by name; make sure the model has every one we pass.
Result<void> OrtModel::has_names(bool inputs, const auto& wanted) {
  OrtAllocator* allocator = nullptr;
  if (auto got = check(api->GetAllocatorWithDefaultOptions(&allocator), "getting the default allocator"); !got)
    return got;
  std::size_t count = 0;
  if (auto got =
          check(inputs ? api->SessionGetInputCount(session, &count) : api->SessionGetOutputCount(session, &count),
                "reading the model's signature");
      !got)
    return got;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    char* name = nullptr;
    OrtStatus* status = inputs ? api->SessionGetInputName(session, i, allocator, &name)
                               : api->SessionGetOutputName(session, i, allocator, &name);
    if (auto got = check(status, "reading the model's signature"); !got) return got;
    names.emplace_back(name);
    if (OrtStatus* freed = api->AllocatorFree(allocator, name)) api->ReleaseStatus(freed);
  }
  for (const char* want : wanted) {
    bool found = false;
    for (const auto& name : names) found = found || name == want;
    if (!found)
      return fail(std::string("the voice model has no ") + (inputs ? "input" : "output") + " named \"" + want + "\"");
  }
  return {};
}

class SileroDetector final : public VoiceActivityDetector {
 public:
  SileroDetector(std::shared_ptr<const OrtModel> model, AudioSource source)
      : model_(std::move(model)), source_(source) {}
  SileroDetector(const SileroDetector&) = delete;
  SileroDetector& operator=(const SileroDetector&) = delete;
  ~SileroDetector() override {
    for (OrtValue* value : values_) {
      if (value) model_->api->ReleaseValue(value);
    }
  }

  // Wraps the detector's own buffers as the model's tensors once; every Run reuses them.
  Result<void> init() {
    static constexpr std::int64_t kInputShape[] = {1, static_cast<std::int64_t>(kInputSamples)};
    static constexpr std::int64_t kStateShape[] = {2, 1, 128};
    static constexpr std::int64_t kScalarShape[] = {1};
    static constexpr std::int64_t kOutputShape[] = {1, 1};
    struct Wrap {
      void* data;
      std::size_t bytes;
      const std::int64_t* shape;
      std::size_t rank;
      ONNXTensorElementDataType type;
    };
    const Wrap wraps[5] = {
        {input_.data(), sizeof input_, kInputShape, 2, ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT},
        {state_.data(), sizeof state_, kStateShape, 3, ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT},
        {&sample_rate_, sizeof sample_rate_, kScalarShape, 1, ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64},
        {&probability_, sizeof probability_, kOutputShape, 2, ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT},
        {next_state_.data(), sizeof next_state_, kStateShape, 3, ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT},
    };
    const OrtApi* api = model_->api;
    for (std::size_t i = 0; i < 5; ++i) {
      const Wrap& w = wraps[i];
      if (OrtStatus* status = api->CreateTensorWithDataAsOrtValue(model_->memory, w.data, w.bytes, w.shape, w.rank,
                                                                  w.type, &values_[i])) {
        return fail("creating the model's tensors: " + take_error(api, status));
      }
    }
    return {};
  }

  float speech_probability(std::span<const float> frame) override {
    // The previous frame's tail becomes this frame's context (zeros before the first frame).
    std::memmove(input_.data(), input_.data() + kVadFrameSamples, kContextSamples * sizeof(float));
    const std::size_t n = std::min(frame.size(), kVadFrameSamples);
    std::memcpy(input_.data() + kContextSamples, frame.data(), n * sizeof(float));
    std::fill(input_.begin() + kContextSamples + n, input_.end(), 0.0f);

    const OrtApi* api = model_->api;
    const OrtValue* inputs[3] = {values_[0], values_[1], values_[2]};
    OrtValue* outputs[2] = {values_[3], values_[4]};
    if (OrtStatus* status = api->Run(model_->session, nullptr, kInputNames.data(), inputs, kInputNames.size(),
                                     kOutputNames.data(), kOutputNames.size(), outputs)) {
      const std::string message = take_error(api, status);
      // A failed evaluation counts as silence. Only the first of a run of failures is written, so a
      // broken runtime does not print a line every 32 ms.
      if (!failing_) write_audio_log_line(source_, "VAD evaluation failed: " + message);
      failing_ = true;
      return 0.0f;
    }
    failing_ = false;
    state_ = next_state_;
    return probability_;
  }

 private:
  std::shared_ptr<const OrtModel> model_;
  AudioSource source_;
  std::array<float, kInputSamples> input_{};
  std::array<float, kStateValues> state_{};
  std::array<float, kStateValues> next_state_{};
  std::int64_t sample_rate_ = kVadSampleRate;
  float probability_ = 0.0f;
  std::array<OrtValue*, 5> values_{};
  bool failing_ = false;
};

class SileroVadFactory final : public VoiceDetectorFactory {
 public:
  Result<std::unique_ptr<VoiceActivityDetector>> create_detector(AudioSource source, std::uint32_t sample_rate,
                                                                 std::size_t frame_samples) override {
    if (sample_rate != kVadSampleRate || frame_samples != kVadFrameSamples) {
      return fail("the voice model supports only 16000 Hz with 512-sample frames");
    }
    std::shared_ptr<const OrtModel> model;
    {
      // Held while loading, so a second worker waits for the first load instead of repeating it.
      std::lock_guard lock(mutex_);
      if (!model_) {
        auto loaded = std::make_shared<OrtModel>();
        if (auto done = loaded->load(); !done) return fail(done.error());
        model_ = std::move(loaded);
      }
      model = model_;
    }
    auto detector = std::make_unique<SileroDetector>(std::move(model), source);
    if (auto ready = detector->init(); !ready) return fail(ready.error());
    return std::unique_ptr<VoiceActivityDetector>(std::move(detector));
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<const OrtModel> model_;
};

}  // namespace

std::shared_ptr<VoiceDetectorFactory> shared_silero_vad() {
  // Never destroyed: releasing ONNX Runtime objects from static destructors at exit can run after
  // the runtime's own globals are gone.
  static auto* instance = new std::shared_ptr<VoiceDetectorFactory>(std::make_shared<SileroVadFactory>());
  return *instance;
}

}  // namespace zorv::audio
