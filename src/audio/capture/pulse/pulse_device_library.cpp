#include "audio/capture/pulse/pulse_device_library.h"

#include <pulse/pulseaudio.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "shell/lazy_library.h"

namespace zorv::audio {

namespace {

// Opened when capture first needs a device, not at start-up.
LazyLibrary& libpulse() {
  static LazyLibrary library("libpulse.so.0");
  return library;
}
#define PA(name) ZORV_LAZY(libpulse, name)

// Small fragments keep batches flowing steadily; the server's default gives bursts of seconds.
constexpr pa_usec_t kFragmentUsec = 10 * PA_USEC_PER_MSEC;

// PulseAudio's formats on the names the rest of capture uses. Endianness does not matter here: an
// accepted format is recorded in native byte order and the server converts.
SampleFormat format_from_pulse(pa_sample_format_t format) {
  switch (format) {
    case PA_SAMPLE_S16LE:
    case PA_SAMPLE_S16BE: return SampleFormat::I16;
    case PA_SAMPLE_FLOAT32LE:
    case PA_SAMPLE_FLOAT32BE: return SampleFormat::F32;
    case PA_SAMPLE_S32LE:
    case PA_SAMPLE_S32BE:
    case PA_SAMPLE_S24LE:
    case PA_SAMPLE_S24BE:
    case PA_SAMPLE_S24_32LE:
    case PA_SAMPLE_S24_32BE: return SampleFormat::I32;
    default: return SampleFormat::U8;  // u8 and the 8-bit A-law / mu-law codes
  }
}

std::optional<std::string> non_empty(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  return std::string(text);
}

}  // namespace

// The shared connection: a threaded main loop and a context, replaced when the server goes away.
// Every member is used with the loop's lock held.
struct PulseDeviceLibrary::Connection {
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;

  // Without the library or a running loop (out of resources) there are no devices at all.
  Connection() {
    if (auto opened = libpulse().open(); !opened) {
      std::fprintf(stderr, "%s\n", opened.error().c_str());
      return;
    }
    loop = PA(pa_threaded_mainloop_new)();
    if (loop == nullptr) return;
    PA(pa_threaded_mainloop_set_name)(loop, "audio-pulse");
    if (PA(pa_threaded_mainloop_start)(loop) < 0) {
      PA(pa_threaded_mainloop_free)(loop);
      loop = nullptr;
    }
  }

  ~Connection() {
    if (loop == nullptr) return;
    PA(pa_threaded_mainloop_stop)(loop);
    drop_context();
    PA(pa_threaded_mainloop_free)(loop);
  }

  void signal() { PA(pa_threaded_mainloop_signal)(loop, 0); }

  void drop_context() {
    if (context == nullptr) return;
    PA(pa_context_set_state_callback)(context, nullptr, nullptr);
    PA(pa_context_disconnect)(context);
    PA(pa_context_unref)(context);
    context = nullptr;
  }

  static void on_context_state(pa_context*, void* self) { static_cast<Connection*>(self)->signal(); }

  // A connected context, (re)connecting if needed; nullptr with `error` set when the server is out of reach.
  // The connected context, or why there is none.
  Result<pa_context*> ready_context() {
    if (context != nullptr && !PA_CONTEXT_IS_GOOD(PA(pa_context_get_state)(context))) drop_context();
    if (context == nullptr) {
      context = PA(pa_context_new)(PA(pa_threaded_mainloop_get_api)(loop), "Zorv AI");
      if (context == nullptr) return fail("cannot create a PulseAudio context");
      PA(pa_context_set_state_callback)(context, &Connection::on_context_state, this);
      if (PA(pa_context_connect)(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
        Failure refused = fail(PA(pa_strerror)(PA(pa_context_errno)(context)));
        drop_context();
        return refused;
      }
    }
    // Another caller may be waiting on the same context and drop it once it fails: keep our own reference.
    pa_context* waiting = PA(pa_context_ref)(context);
    Result<pa_context*> result = fail("the PulseAudio context did not connect");
    for (;;) {
      const pa_context_state_t state = PA(pa_context_get_state)(waiting);
      if (state == PA_CONTEXT_READY) {
        result = waiting;
        break;
      }
      if (!PA_CONTEXT_IS_GOOD(state)) {
        result = fail(PA(pa_strerror)(PA(pa_context_errno)(waiting)));
        break;
      }
      PA(pa_threaded_mainloop_wait)(loop);
    }
    PA(pa_context_unref)(waiting);
    return result;
  }

  // Waits until the operation is done or cancelled (a lost connection cancels it).
  void wait_for(pa_operation* operation) {
    if (operation == nullptr) return;
    PA(pa_operation_set_state_callback)
    (
        operation, [](pa_operation*, void* self) { static_cast<Connection*>(self)->signal(); }, this);
    while (PA(pa_operation_get_state)(operation) == PA_OPERATION_RUNNING) PA(pa_threaded_mainloop_wait)(loop);
    PA(pa_operation_set_state_callback)(operation, nullptr, nullptr);
    PA(pa_operation_unref)(operation);
  }
};

namespace {

using Connection = PulseDeviceLibrary::Connection;

class LoopLock {
 public:
  explicit LoopLock(Connection& connection) : loop_(connection.loop) { PA(pa_threaded_mainloop_lock)(loop_); }
  ~LoopLock() { PA(pa_threaded_mainloop_unlock)(loop_); }
  LoopLock(const LoopLock&) = delete;
  LoopLock& operator=(const LoopLock&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

// What a device looked like when it was looked up.
struct DeviceSnapshot {
  std::string record_from;                 // the source a stream records: the source itself, or the sink's monitor
  std::optional<std::string> description;  // human-readable name
  pa_sample_spec spec{};
  pa_channel_map map{};
};

struct Lookup {
  Connection* connection = nullptr;
  std::optional<DeviceSnapshot> found;
};

std::optional<std::string> default_device_name(Connection& connection, pa_context* context, bool sink) {
  struct Names {
    Connection* connection;
    bool sink;
    std::optional<std::string> name;
  } names{&connection, sink, std::nullopt};
  connection.wait_for(PA(pa_context_get_server_info)(
      context,
      [](pa_context*, const pa_server_info* info, void* data) {
        auto* names = static_cast<Names*>(data);
        if (info != nullptr) names->name = non_empty(names->sink ? info->default_sink_name : info->default_source_name);
        names->connection->signal();
      },
      &names));
  return names.name;
}

std::optional<DeviceSnapshot> lookup_sink(Connection& connection, pa_context* context, const std::string& name) {
  Lookup lookup{&connection, std::nullopt};
  connection.wait_for(PA(pa_context_get_sink_info_by_name)(
      context, name.c_str(),
      [](pa_context*, const pa_sink_info* info, int, void* data) {
        auto* lookup = static_cast<Lookup*>(data);
        if (info != nullptr && info->monitor_source_name != nullptr) {
          lookup->found = DeviceSnapshot{info->monitor_source_name, non_empty(info->description), info->sample_spec,
                                         info->channel_map};
        }
        lookup->connection->signal();
      },
      &lookup));
  return lookup.found;
}

std::optional<DeviceSnapshot> lookup_source(Connection& connection, pa_context* context, const std::string& name) {
  Lookup lookup{&connection, std::nullopt};
  connection.wait_for(PA(pa_context_get_source_info_by_name)(
      context, name.c_str(),
      [](pa_context*, const pa_source_info* info, int, void* data) {
        auto* lookup = static_cast<Lookup*>(data);
        // Without a microphone the server names a sink's monitor as the default source; recording
        // it would pass what the speakers play off as the user's own voice.
        if (info != nullptr && info->monitor_of_sink == PA_INVALID_INDEX) {
          lookup->found =
              DeviceSnapshot{info->name, non_empty(info->description), info->sample_spec, info->channel_map};
        }
        lookup->connection->signal();
      },
      &lookup));
  return lookup.found;
}

// A record stream. Its callbacks run on the main loop's thread with the loop's lock held.
class PulseInputStream final : public AudioInputStream {
 public:
  PulseInputStream(std::shared_ptr<Connection> connection, StreamDataCallback on_data, StreamErrorCallback on_error)
      : connection_(std::move(connection)), on_data_(std::move(on_data)), on_error_(std::move(on_error)) {}

  ~PulseInputStream() override {
    {
      LoopLock lock(*connection_);
      release_locked();
    }
    // The callbacks (and the channel end they own) go with the members, after the loop has let go.
  }

  // Creates the stream corked and waits until the server has set it up.
  Result<void> connect_locked(pa_context* context, const std::string& source, const pa_sample_spec& spec,
                              const pa_channel_map& map) {
    stream_ = PA(pa_stream_new)(context, "Zorv AI capture", &spec, &map);
    if (stream_ == nullptr) return fail(PA(pa_strerror)(PA(pa_context_errno)(context)));
    PA(pa_stream_set_state_callback)(stream_, &PulseInputStream::on_state, this);
    PA(pa_stream_set_read_callback)(stream_, &PulseInputStream::on_readable, this);

    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(-1);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(PA(pa_usec_to_bytes)(kFragmentUsec, &spec));
    // DONT_MOVE: when the device goes away the stream fails (reported to the page) rather than
    // silently recording another device under the old name.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED | PA_STREAM_DONT_MOVE);
    if (PA(pa_stream_connect_record)(stream_, source.c_str(), &attr, flags) < 0) {
      return fail(PA(pa_strerror)(PA(pa_context_errno)(context)));
    }
    for (;;) {
      const pa_stream_state_t state = PA(pa_stream_get_state)(stream_);
      if (state == PA_STREAM_READY) return {};
      if (!PA_STREAM_IS_GOOD(state)) return fail(PA(pa_strerror)(PA(pa_context_errno)(context)));
      PA(pa_threaded_mainloop_wait)(connection_->loop);
    }
  }

  Result<void> start() override {
    LoopLock lock(*connection_);
    if (stream_ == nullptr || PA(pa_stream_get_state)(stream_) != PA_STREAM_READY) return fail(describe_error());
    struct Outcome {
      Connection* connection;
      bool ok = false;
    } outcome{connection_.get()};
    connection_->wait_for(PA(pa_stream_cork)(
        stream_, 0,
        [](pa_stream*, int success, void* data) {
          auto* outcome = static_cast<Outcome*>(data);
          outcome->ok = success != 0;
          outcome->connection->signal();
        },
        &outcome));
    if (!outcome.ok) return fail(describe_error());
    return {};
  }

  void release_locked() {
    if (stream_ == nullptr) return;
    PA(pa_stream_set_read_callback)(stream_, nullptr, nullptr);
    PA(pa_stream_set_state_callback)(stream_, nullptr, nullptr);
    PA(pa_stream_disconnect)(stream_);
    PA(pa_stream_unref)(stream_);
    stream_ = nullptr;
  }

 private:
  std::string describe_error() const {
    pa_context* context = stream_ != nullptr ? PA(pa_stream_get_context)(stream_) : nullptr;
    return context != nullptr ? PA(pa_strerror)(PA(pa_context_errno)(context)) : "stream closed";
  }

  static void on_state(pa_stream* stream, void* data) {
    auto* self = static_cast<PulseInputStream*>(data);
    const pa_stream_state_t state = PA(pa_stream_get_state)(stream);
    if (state == PA_STREAM_READY) self->was_ready_ = true;
    // A failure while connecting is the connect's own result; only a running stream reports.
    if (state == PA_STREAM_FAILED && self->was_ready_) self->on_error_(self->describe_error());
    self->connection_->signal();
  }

  static void on_readable(pa_stream* stream, std::size_t, void* data) {
    auto* self = static_cast<PulseInputStream*>(data);
    for (;;) {
      const void* bytes = nullptr;
      std::size_t size = 0;
      if (PA(pa_stream_peek)(stream, &bytes, &size) < 0 || size == 0) return;
      if (bytes != nullptr) self->on_data_(std::span(static_cast<const std::byte*>(bytes), size));
      PA(pa_stream_drop)(stream);  // also skips a hole (no bytes but a size)
    }
  }

  std::shared_ptr<Connection> connection_;
  StreamDataCallback on_data_;
  StreamErrorCallback on_error_;
  pa_stream* stream_ = nullptr;
  bool was_ready_ = false;
};

class PulseDevice final : public AudioDevice {
 public:
  PulseDevice(std::shared_ptr<Connection> connection, DeviceSnapshot snapshot)
      : connection_(std::move(connection)), snapshot_(std::move(snapshot)) {}

  Result<std::string> name() override {
    if (!snapshot_.description) return fail("the device has no description");
    return *snapshot_.description;
  }

  Result<DeviceConfig> default_config() override {
    if (!PA(pa_sample_spec_valid)(&snapshot_.spec)) return fail("invalid sample format");
    return DeviceConfig{snapshot_.spec.channels, snapshot_.spec.rate, format_from_pulse(snapshot_.spec.format)};
  }

  Result<std::unique_ptr<AudioInputStream>> build_input_stream(const DeviceConfig& config, StreamDataCallback on_data,
                                                               StreamErrorCallback on_error) override {
    pa_sample_spec spec{};
    if (config.format == SampleFormat::F32) {
      spec.format = PA_SAMPLE_FLOAT32NE;
    } else if (config.format == SampleFormat::I16) {
      spec.format = PA_SAMPLE_S16NE;
    } else {
      return fail("unsupported sample format");
    }
    spec.rate = config.sample_rate;
    spec.channels = static_cast<std::uint8_t>(config.channels);
    if (!PA(pa_sample_spec_valid)(&spec)) return fail("invalid sample format");
    pa_channel_map map = snapshot_.map;
    if (!PA(pa_channel_map_compatible)(&map, &spec))
      PA(pa_channel_map_init_auto)(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);

    auto stream = std::make_unique<PulseInputStream>(connection_, std::move(on_data), std::move(on_error));
    LoopLock lock(*connection_);
    auto context = connection_->ready_context();
    if (!context) return fail(context.error());
    if (auto connected = stream->connect_locked(context.value(), snapshot_.record_from, spec, map); !connected) {
      stream->release_locked();
      return fail(connected.error());
    }
    return std::unique_ptr<AudioInputStream>(std::move(stream));
  }

 private:
  std::shared_ptr<Connection> connection_;
  DeviceSnapshot snapshot_;
};

std::unique_ptr<AudioDevice> default_device(const std::shared_ptr<Connection>& connection, bool sink) {
  if (connection->loop == nullptr) return nullptr;
  LoopLock lock(*connection);
  auto context = connection->ready_context();
  if (!context) return nullptr;
  std::optional<std::string> name = default_device_name(*connection, context.value(), sink);
  if (!name) return nullptr;
  std::optional<DeviceSnapshot> snapshot =
      sink ? lookup_sink(*connection, context.value(), *name) : lookup_source(*connection, context.value(), *name);
  if (!snapshot) return nullptr;
  return std::make_unique<PulseDevice>(connection, std::move(*snapshot));
}

}  // namespace

PulseDeviceLibrary::PulseDeviceLibrary() : connection_(std::make_shared<Connection>()) {}

PulseDeviceLibrary::~PulseDeviceLibrary() = default;

std::unique_ptr<AudioDevice> PulseDeviceLibrary::default_input_device() { return default_device(connection_, false); }

std::unique_ptr<AudioDevice> PulseDeviceLibrary::default_output_device() { return default_device(connection_, true); }

}  // namespace zorv::audio
