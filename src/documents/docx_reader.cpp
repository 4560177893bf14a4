#include "documents/docx_reader.h"

#include <zip.h>

#include <memory>

#include "shell/lazy_library.h"
#include "shell/utf8.h"

namespace zorv::documents {
namespace {

// Opened on the first Word import, not at start-up.
LazyLibrary& zip_library() {
  static LazyLibrary library("libzip.so.4");
  return library;
}
#define ZIP(name) ZORV_LAZY(zip_library, name)

constexpr const char* kBodyMember = "word/document.xml";

struct ArchiveCloser {
  void operator()(zip_t* archive) const { ZIP(zip_discard)(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { ZIP(zip_fclose)(file); }
};

Failure not_word() { return fail(kNotAWordDocument); }
Failure read_failed(std::string description) { return fail(std::move(description)); }

std::string too_big(std::size_t limit) {
  return std::string(kBodyMember) + " is larger than " + std::to_string(limit >> 20) + " MiB";
}

}  // namespace

Result<std::string> read_word_body(const std::string& bytes, std::size_t max_body_bytes) {
  if (auto opened = zip_library().open(); !opened) return fail(opened.error());
  zip_error_t error;
  ZIP(zip_error_init)(&error);
  // The source only borrows `bytes`, which outlives the archive.
  zip_source_t* source = ZIP(zip_source_buffer_create)(bytes.data(), bytes.size(), 0, &error);
  ZIP(zip_error_fini)(&error);
  if (source == nullptr) return not_word();
  ZIP(zip_error_init)(&error);
  std::unique_ptr<zip_t, ArchiveCloser> archive(ZIP(zip_open_from_source)(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  ZIP(zip_error_fini)(&error);
  if (!archive) {
    ZIP(zip_source_free)(source);
    return not_word();
  }

  const zip_int64_t index = ZIP(zip_name_locate)(archive.get(), kBodyMember, ZIP_FL_ENC_RAW);
  if (index < 0) return not_word();
  std::unique_ptr<zip_file_t, FileCloser> file(
      ZIP(zip_fopen_index)(archive.get(), static_cast<zip_uint64_t>(index), 0));
  if (!file) return not_word();

  std::string text;
  zip_stat_t stat;
  ZIP(zip_stat_init)(&stat);
  if (ZIP(zip_stat_index)(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
      (stat.valid & ZIP_STAT_SIZE)) {
    if (stat.size > max_body_bytes) return read_failed(too_big(max_body_bytes));
    text.reserve(static_cast<std::size_t>(stat.size));
  }
  // The directory's size may lie, so the limit is also enforced while inflating.
  char chunk[64 * 1024];
  for (;;) {
    const zip_int64_t got = ZIP(zip_fread)(file.get(), chunk, sizeof chunk);
    if (got < 0) return read_failed(ZIP(zip_file_strerror)(file.get()));
    if (got == 0) break;
    if (text.size() + static_cast<std::size_t>(got) > max_body_bytes) return read_failed(too_big(max_body_bytes));
    text.append(chunk, static_cast<std::size_t>(got));
  }
  if (!is_valid_utf8(text)) return read_failed("stream did not contain valid UTF-8");
  return text;
}

}  // namespace zorv::documents
