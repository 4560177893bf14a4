#pragma once
// Test documents made on the fly: ZIP archives through libzip, PDFs through cairo.
#include <filesystem>
#include <string>
#include <vector>

namespace zorv::documents::testing {

// A private folder removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

struct ZipEntry {
  std::string name;
  std::string content;
  bool stored = false;     // no compression (so tests can corrupt the bytes in place)
  bool encrypted = false;  // AES-256 with the password "secret"
};
std::string make_zip(const std::vector<ZipEntry>& entries);

// The Word body XML around the given paragraphs' XML (a minimal "word/document.xml").
std::string word_body(const std::string& paragraphs);
std::string make_docx(const std::string& body_xml);

// One page per entry, each line drawn as text.
std::string make_text_pdf(const std::vector<std::vector<std::string>>& pages);
// One page holding only a raster image.
std::string make_image_pdf();

std::string encode_base64(const std::string& bytes);

}  // namespace zorv::documents::testing
