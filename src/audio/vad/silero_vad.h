#pragma once

#include <memory>

#include "audio/vad/voice_detector.h"

namespace zorv::audio {

// The process's one Silero VAD model (embedded in the executable, run by ONNX Runtime). Nothing is
// loaded until the first detector is created; later creations share the loaded model and wait while
// another thread is loading it.
std::shared_ptr<VoiceDetectorFactory> shared_silero_vad();

}  // namespace zorv::audio
