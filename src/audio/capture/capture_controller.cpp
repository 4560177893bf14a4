/*
 * Opens one device stream and one worker per requested source, joins the two with a batch channel,
 * and keeps the result as a single record in state_. A start builds that record in a local and
 * moves it into state_ only after every wanted source has opened, so a failure halfway leaves
 * state_ empty. Teardown closes streams before it joins workers, because a worker ends only once
 * the sending end owned by its stream's callback is gone. The mutex guards state_ and poisoned_,
 * and device queries made while polling for changes run outside it.
 */
#include "audio/capture/capture_controller.h"

#include <exception>

#include "audio/batch_channel.h"
#include "audio/capture/sample_batches.h"

namespace zorv::audio {

namespace {

// Matches what batch_from_buffer can decode: it copies anything other than I16 as float, so
// another format let through here would turn into meaningless samples.
bool is_accepted(SampleFormat format) { return format == SampleFormat::I16 || format == SampleFormat::F32; }

}  // namespace

std::string capture_device_line(AudioSource source, const std::string& device_name, const DeviceConfig& config) {
  return std::string(serialised_name(source)) + ": " + device_name + " (" + std::to_string(config.sample_rate) +
         "Hz, " + std::to_string(config.channels) + "ch)";
}

CaptureController::CaptureController(std::shared_ptr<AudioDeviceLibrary> devices,
                                     std::shared_ptr<VoiceDetectorFactory> vad)
    : devices_(std::move(devices)), vad_(std::move(vad)) {}

CaptureController::~CaptureController() {
  // A finished stop or a failed start leaves state_ empty, so this acts only on a capture that is
  // still running.
  if (state_) close_and_join(*state_);
}

CommandResult CaptureController::start(const CaptureOptions& options, std::shared_ptr<AudioEventSink> sink) {
  // Held for the whole start, so a concurrent start or status query waits for its outcome.
  std::lock_guard lock(mutex_);
  // Nothing resets poisoned_, so one exception makes this controller refuse every later start and
  // stop.
  if (poisoned_) return fail(kPoisonedLockMessage);
  try {
    return start_locked(options, sink);
  } catch (const std::exception& e) {
    // The lock is still held here, so the flag is visible to the next caller that gets the mutex.
    poisoned_ = true;
    return fail(e.what());
  } catch (...) {
    poisoned_ = true;
    return fail("unknown failure");
  }
}

CommandResult CaptureController::start_locked(const CaptureOptions& options,
                                              const std::shared_ptr<AudioEventSink>& sink) {
  // Comes before the options are looked at, so a running capture refuses even a request that
  // selects no source.
  if (state_) return fail("已经在采集中");

  CaptureState opened;
  std::vector<std::string> device_lines;
  // This order decides the order of opening, of the returned lines and of closing. If both devices
  // are missing, the output device is the one reported.
  const std::pair<bool, AudioSource> requests[] = {{options.remote, AudioSource::Remote},
                                                   {options.self, AudioSource::Mine}};
  for (const auto& [wanted, source] : requests) {
    if (!wanted) continue;
    if (auto opened_source = open_source(source, sink, opened, device_lines); !opened_source) {
      // A source opened earlier in the loop is already recording and has to be closed again.
      // Detaching its worker lets the error return without waiting for a flush.
      close_and_detach(opened);
      return fail(opened_source.error());
    }
  }
  // Each successful open adds one line, so an empty list means that both flags were off.
  if (device_lines.empty()) return fail("没有选择任何声道");

  state_ = std::move(opened);
  return CommandResult(nlohmann::ordered_json{{"devices", device_lines}});
}

Result<void> CaptureController::open_source(AudioSource source, const std::shared_ptr<AudioEventSink>& sink,
                                            CaptureState& opened, std::vector<std::string>& device_lines) {
  const bool mine = source == AudioSource::Mine;
  std::unique_ptr<AudioDevice> device = default_device(source);
  if (!device) return fail(mine ? "找不到麦克风" : "找不到音频输出设备");

  auto config_result = device->default_config();
  if (!config_result) return fail((mine ? "无法读取麦克风配置：" : "无法读取输出设备配置：") + config_result.error());
  const DeviceConfig config = config_result.value();
  // A device with no readable name can still be recorded; the placeholder is also what
  // device_changed later compares with.
  const std::string name = device->name().value_or("Unknown");

  BatchChannel channel = make_batch_channel();
  if (!is_accepted(config.format)) {
    return fail("不支持的采样格式：" + std::string(sample_format_short_name(config.format)));
  }

  // Captures the sink by shared pointer, so the sink lives at least as long as the stream's error
  // callback.
  StreamErrorCallback on_error = [sink, source](const std::string& description) {
    report_audio_error(*sink, source, "音频流错误：" + description);
  };
  // The sending end moves into the stream here and the receiving end into the worker below, which
  // ties the channel's life to the stream.
  auto stream_result = device->build_input_stream(config, make_batch_callback(config.format, std::move(channel.sender)),
                                                  std::move(on_error));
  if (!stream_result) return fail("无法打开音频流：" + stream_result.error());
  std::unique_ptr<AudioInputStream> stream = std::move(stream_result).value();

  auto worker = AudioWorker::start(
      AudioWorkerInputs{sink, source, std::move(channel.receiver), config.sample_rate, config.channels, vad_, {}});
  if (!worker) return fail("无法启动处理线程：" + worker.error());  // the stream is discarded on return

  // Started last, so a worker is already there to take the first buffer.
  if (auto started = stream->start(); !started) {
    // Discarding the stream closes the channel, so the detached worker ends by itself.
    worker.value().detach();
    return fail("无法开始采集：" + started.error());
  }

  // Recorded only after every step has succeeded, so a failed source never appears in the lists.
  device_lines.push_back(capture_device_line(source, name, config));
  opened.streams.push_back(std::move(stream));
  opened.workers.push_back(std::move(worker).value());
  opened.sources.emplace_back(source, name);
  return {};
}

CommandResult CaptureController::stop() {
  std::optional<CaptureState> taken;
  {
    std::lock_guard lock(mutex_);
    if (poisoned_) return fail(kPoisonedLockMessage);
    // The swap empties state_, so a second stop finds nothing to close and a new start is accepted
    // while the old workers still flush.
    taken.swap(state_);
  }
  // Closing and joining happen outside the lock: a status query need not wait for the final flush.
  if (taken) close_and_join(*taken);
  return CommandResult(nullptr);
}

bool CaptureController::is_capturing() {
  std::lock_guard lock(mutex_);
  return !poisoned_ && state_.has_value();
}

bool CaptureController::device_changed() {
  std::vector<std::pair<AudioSource, std::string>> sources;
  {
    std::lock_guard lock(mutex_);
    if (poisoned_ || !state_) return false;
    // Copied so that slow device queries below do not hold up start, stop or a status query.
    sources = state_->sources;
  }
  try {
    for (const auto& [source, stored_name] : sources) {
      std::unique_ptr<AudioDevice> device = default_device(source);
      // A default device that is missing, or whose name cannot be read, is passed over and not
      // counted as a change.
      if (!device) continue;
      auto name = device->name();
      if (name && name.value() != stored_name) return true;
    }
  } catch (const std::exception&) {
    // This poll has no failure path; a device library that fails counts as "no change".
  }
  return false;
}

std::unique_ptr<AudioDevice> CaptureController::default_device(AudioSource source) {
  return source == AudioSource::Mine ? devices_->default_input_device() : devices_->default_output_device();
}

void CaptureController::close_streams(CaptureState& state) {
  for (auto& stream : state.streams) stream.reset();  // in list order: remote before self
  state.streams.clear();
}

void CaptureController::close_and_join(CaptureState& state) {
  // Each closed stream drops its channel's sending end; each worker then drains, flushes and ends.
  close_streams(state);
  for (AudioWorker& worker : state.workers) worker.join();
  state.workers.clear();
}

void CaptureController::close_and_detach(CaptureState& state) {
  close_streams(state);
  for (AudioWorker& worker : state.workers) worker.detach();
  state.workers.clear();
}

}  // namespace zorv::audio
