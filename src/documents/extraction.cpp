/*
 * Turns an imported file's bytes into normalised text, or into a message the user can read. The
 * Base64 entry point decodes and hands over to extract_text, which picks a reader by file name.
 * Each reader's wrapper rewrites its technical failure as a user's message, so extract_text passes
 * that on as it is.
 */
#include "documents/extraction.h"

#include "documents/base64.h"
#include "documents/document_kind.h"
#include "documents/docx_reader.h"
#include "documents/normalise.h"
#include "documents/word_text.h"

namespace zorv::documents {
namespace {

// The raw text of a PDF, or the user's message.
Result<std::string> pdf_text(const std::string& bytes, const PdfReader& read_pdf) {
  auto text = read_pdf(bytes);
  if (text) return text;
  // This failure carries no description of the file, so nothing is appended to the message.
  if (text.error() == kPdfReaderCrashed) return fail("无法解析这个 PDF");
  return fail("无法解析这个 PDF：" + text.error());
}

// The raw text of a Word document, or the user's message.
Result<std::string> word_text(const std::string& bytes) {
  auto body = read_word_body(bytes);
  if (body) return word_xml_to_text(body.value());
  if (body.error() == kNotAWordDocument) return fail("不是有效的 Word 文档");
  return fail("读取文档失败：" + body.error());
}

}  // namespace

CommandResult extract_text(const std::string& name, const std::string& bytes, const PdfReader& read_pdf) {
  if (bytes.size() > kMaxDocumentBytes) return fail("文件太大（超过 10 MB）");
  const DocumentKind kind = document_kind_from_name(name);
  if (kind == DocumentKind::unsupported) return fail("只支持 PDF、Word（.docx）、TXT 和 Markdown 文件");
  // Whatever is not a PDF goes to the Word reader here; another supported kind would need its own
  // branch.
  auto raw = kind == DocumentKind::pdf ? pdf_text(bytes, read_pdf) : word_text(bytes);
  if (!raw) return fail(raw.error());
  std::string text = normalise_text(raw.value());
  // Tested after normalisation, so text of nothing but White_Space, such as "\f\f\n", counts as
  // empty.
  if (text.empty()) return fail("文件里没有可以读取的文字（可能是扫描件或图片）");
  return CommandResult(std::move(text));
}

CommandResult extract_text_from_base64(const std::string& name, const std::string& data_b64,
                                       const PdfReader& read_pdf) {
  auto bytes = decode_base64_strict(data_b64);
  if (!bytes) return fail("文件内容无效");
  return extract_text(name, bytes.value(), read_pdf);
}

}  // namespace zorv::documents
