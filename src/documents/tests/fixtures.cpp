/*
 * Builds the test inputs: zip archives, minimal Word files, small PDFs and Base64 text. Archives
 * are written by libzip to a temporary directory and read back as bytes, whereas cairo streams its
 * PDFs straight into a string. In both cases the bytes are complete only after the library's
 * closing call, so that call comes before the return. Setup failures in TempDir and make_zip
 * throw, which ends the test instead of giving it a bad input.
 */
#include "fixtures.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zorv::documents::testing {

TempDir::TempDir() {
  // mkdtemp replaces the X's in this buffer, so path_ is set from it afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "zorv-doc-test.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened reads as an empty string, without an error.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file on
  // return.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string make_zip(const std::vector<ZipEntry>& entries) {
  TempDir dir;
  const auto path = (dir.path() / "archive.zip").string();
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open failed");
  // Iterates by reference on purpose: a copied entry would die at the end of its turn, before
  // zip_close reads its content.
  for (const ZipEntry& entry : entries) {
    // libzip copies nothing until zip_close, so the entries' strings must stay alive until then.
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip_file_add failed");
    // Stored content appears byte for byte in the archive, so a test can find and alter it.
    if (entry.stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    if (entry.encrypted &&
        zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, "secret") != 0) {
      throw std::runtime_error("zip_file_set_encryption failed");
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
  return read_file(path);
}

// The paragraphs go in unescaped, so callers write their own entities and can also plant invalid
// bytes.
std::string word_body(const std::string& paragraphs) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
         paragraphs + "<w:sectPr/></w:body></w:document>";
}

std::string make_docx(const std::string& body_xml) {
  return make_zip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", body_xml}});
}

namespace {

// Cairo delivers the PDF in pieces; the closure is the string they are joined in, which must live
// until the surface is finished.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// One inner vector makes one page, and an empty one still gives a blank page. Baselines lie at 60,
// 84, 108 and so on without wrapping, so the 33rd line, at 828, is the last above the 842 edge.
std::string make_text_pdf(const std::vector<std::vector<std::string>>& pages) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_bytes, &bytes, 595, 842);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 14);
  for (const auto& lines : pages) {
    double y = 60;
    for (const std::string& line : lines) {
      cairo_move_to(cr, 50, y);
      cairo_show_text(cr, line.c_str());
      y += 24;
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF, so bytes is incomplete before this call.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return bytes;
}

// The page holds a picture and no text, like a scan.
std::string make_image_pdf() {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
  cairo_t* paint = cairo_create(image);
  cairo_set_source_rgb(paint, 0.2, 0.4, 0.8);
  cairo_paint(paint);
  cairo_destroy(paint);

  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_bytes, &bytes, 595, 842);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_surface(cr, image, 100, 100);
  cairo_paint(cr);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  cairo_surface_destroy(image);
  return bytes;
}

std::string encode_base64(const std::string& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts stop bytes from 0x80 up from being sign-extended into the other bits. "foo" is
    // 0x666F6F, split into 25, 38, 61 and 47, hence "Zm9v".
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left gives two characters and "==" ("f" is "Zg=="); two give three and "=" ("fo" is
  // "Zm8="). With none left, nothing is added.
  if (bytes.size() - i == 1) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (bytes.size() - i == 2) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

}  // namespace zorv::documents::testing
