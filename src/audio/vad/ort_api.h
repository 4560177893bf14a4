/*
 * Declares the types needed to call ONNX Runtime through a function table obtained at run time;
 * nothing here is executed or needs a link-time symbol. A caller starts from OrtApiBase, whose
 * GetApi yields the OrtApi table. Through that table it creates an environment, session options
 * and a session, wraps its buffers as tensors, calls Run and reads the results. Handles made by
 * the Create functions go back through the matching Release entry, and calls that can fail report
 * it through Status.
 */
#pragma once

// The small part of ONNX Runtime's C ABI the voice detector calls. ONNX Runtime ships as a bare
// shared library here, without its C header, so the needed parts are declared by hand. OrtApi is a
// table of function pointers that only ever grows (new entries are appended), so each slot keeps its
// index across releases; only the slots used here are typed, the rest are placeholders, and the
// static_asserts below pin every typed slot to its index.

#include <cstddef>
#include <cstdint>

namespace zorv::audio::ort {

// Left incomplete on purpose: the library owns their layout, so this side can only hold and pass
// pointers to them.
struct OrtStatus;
struct OrtEnv;
struct OrtSession;
struct OrtSessionOptions;
struct OrtRunOptions;
struct OrtValue;
struct OrtMemoryInfo;
struct OrtAllocator;

enum OrtLoggingLevel : int {
  ORT_LOGGING_LEVEL_VERBOSE = 0,
  ORT_LOGGING_LEVEL_WARNING = 2,
  ORT_LOGGING_LEVEL_ERROR = 3
};
enum GraphOptimizationLevel : int { ORT_ENABLE_ALL = 99 };
enum ONNXTensorElementDataType : int {
  ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT = 1,
  ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64 = 7
};
enum OrtAllocatorType : int { OrtDeviceAllocator = 0, OrtArenaAllocator = 1 };
enum OrtMemType : int { OrtMemTypeDefault = 0 };
// Only success is named, but the fixed int underlying type lets GetErrorCode return any other code
// without undefined behaviour.
enum OrtErrorCode : int { ORT_OK = 0 };

using Status = OrtStatus*;  // null means success

// The table belongs to the library and goes on past slot 100, so use it through the pointer from
// GetApi and never copy it by value. To type another slot, split the placeholder array around it
// so that the lengths still add up: slots_11_22 holds 22 - 11 + 1 = 12 entries.
struct OrtApi {
  Status (*CreateStatus)(OrtErrorCode code, const char* msg);                    // 0
  OrtErrorCode (*GetErrorCode)(const OrtStatus* status);                         // 1
  // The text lives inside the status, so copy it before calling ReleaseStatus.
  const char* (*GetErrorMessage)(const OrtStatus* status);                       // 2
  Status (*CreateEnv)(OrtLoggingLevel level, const char* log_id, OrtEnv** out);  // 3
  void* slots_4_7[4];
  Status (*CreateSessionFromArray)(const OrtEnv* env, const void* model_data, std::size_t model_data_length,
                                   const OrtSessionOptions* options, OrtSession** out);  // 8
  // Names and values are matched by position. An output entry that is null on entry is allocated
  // by the library, and the caller then releases it with ReleaseValue.
  Status (*Run)(OrtSession* session, const OrtRunOptions* run_options, const char* const* input_names,
                const OrtValue* const* inputs, std::size_t input_len, const char* const* output_names,
                std::size_t output_names_len, OrtValue** outputs);  // 9
  Status (*CreateSessionOptions)(OrtSessionOptions** options);      // 10
  void* slots_11_22[12];
  Status (*SetSessionGraphOptimizationLevel)(OrtSessionOptions* options, GraphOptimizationLevel level);  // 23
  Status (*SetIntraOpNumThreads)(OrtSessionOptions* options, int threads);                               // 24
  Status (*SetInterOpNumThreads)(OrtSessionOptions* options, int threads);                               // 25
  void* slots_26_29[4];
  Status (*SessionGetInputCount)(const OrtSession* session, std::size_t* out);   // 30
  Status (*SessionGetOutputCount)(const OrtSession* session, std::size_t* out);  // 31
  void* slots_32_35[4];
  // The returned name is allocated from the given allocator and must be handed back to that same
  // allocator with AllocatorFree.
  Status (*SessionGetInputName)(const OrtSession* session, std::size_t index, OrtAllocator* allocator,
                                char** value);  // 36
  Status (*SessionGetOutputName)(const OrtSession* session, std::size_t index, OrtAllocator* allocator,
                                 char** value);  // 37
  void* slots_38_48[11];
  // Wraps the caller's buffer without copying it, so the buffer must outlive the OrtValue, and
  // ReleaseValue does not free it. The size is in bytes, not elements: 512 floats are 2048.
  Status (*CreateTensorWithDataAsOrtValue)(const OrtMemoryInfo* info, void* data, std::size_t data_bytes,
                                           const std::int64_t* shape, std::size_t shape_len,
                                           ONNXTensorElementDataType type, OrtValue** out);  // 49
  void* slot_50;
  // The pointer leads into the tensor's own storage and is dead once the value is released.
  Status (*GetTensorMutableData)(OrtValue* value, void** out);  // 51
  void* slots_52_68[17];
  Status (*CreateCpuMemoryInfo)(OrtAllocatorType type, OrtMemType mem_type, OrtMemoryInfo** out);  // 69
  void* slots_70_75[6];
  Status (*AllocatorFree)(OrtAllocator* allocator, void* p);  // 76
  void* slot_77;
  Status (*GetAllocatorWithDefaultOptions)(OrtAllocator** out);  // 78
  void* slots_79_91[13];
  void (*ReleaseEnv)(OrtEnv* env);                 // 92
  void (*ReleaseStatus)(OrtStatus* status);        // 93
  void (*ReleaseMemoryInfo)(OrtMemoryInfo* info);  // 94
  void (*ReleaseSession)(OrtSession* session);     // 95
  void (*ReleaseValue)(OrtValue* value);           // 96
  void* slots_97_99[3];                            // ReleaseRunOptions, ReleaseTypeInfo, ReleaseTensorTypeAndShapeInfo
  void (*ReleaseSessionOptions)(OrtSessionOptions* options);  // 100
};

struct OrtApiBase {
  const OrtApi* (*GetApi)(std::uint32_t version);  // null when the library lacks that version
  const char* (*GetVersionString)();
};

// Checks position only, not the signature: with 8-byte pointers, slot 8 must sit at byte 64. A
// wrong parameter list would still compile.
#define ZORV_ORT_SLOT(field, index) \
  static_assert(offsetof(OrtApi, field) == (index) * sizeof(void*), #field " must be slot " #index)
ZORV_ORT_SLOT(CreateStatus, 0);
ZORV_ORT_SLOT(GetErrorCode, 1);
ZORV_ORT_SLOT(GetErrorMessage, 2);
ZORV_ORT_SLOT(CreateEnv, 3);
ZORV_ORT_SLOT(CreateSessionFromArray, 8);
ZORV_ORT_SLOT(Run, 9);
ZORV_ORT_SLOT(CreateSessionOptions, 10);
ZORV_ORT_SLOT(SetSessionGraphOptimizationLevel, 23);
ZORV_ORT_SLOT(SetIntraOpNumThreads, 24);
ZORV_ORT_SLOT(SetInterOpNumThreads, 25);
ZORV_ORT_SLOT(SessionGetInputCount, 30);
ZORV_ORT_SLOT(SessionGetOutputCount, 31);
ZORV_ORT_SLOT(SessionGetInputName, 36);
ZORV_ORT_SLOT(SessionGetOutputName, 37);
ZORV_ORT_SLOT(CreateTensorWithDataAsOrtValue, 49);
ZORV_ORT_SLOT(GetTensorMutableData, 51);
ZORV_ORT_SLOT(CreateCpuMemoryInfo, 69);
ZORV_ORT_SLOT(AllocatorFree, 76);
ZORV_ORT_SLOT(GetAllocatorWithDefaultOptions, 78);
ZORV_ORT_SLOT(ReleaseEnv, 92);
ZORV_ORT_SLOT(ReleaseStatus, 93);
ZORV_ORT_SLOT(ReleaseMemoryInfo, 94);
ZORV_ORT_SLOT(ReleaseSession, 95);
ZORV_ORT_SLOT(ReleaseValue, 96);
// A wrong placeholder length shifts every later field; if slots_97_99 had two entries, this would
// be the only check to fail.
ZORV_ORT_SLOT(ReleaseSessionOptions, 100);
#undef ZORV_ORT_SLOT

}  // namespace zorv::audio::ort
