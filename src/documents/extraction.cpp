#include "documents/extraction.h"

#include <optional>

#include "documents/base64.h"
#include "documents/document_kind.h"
#include "documents/docx_reader.h"
#include "documents/normalise.h"
#include "documents/word_text.h"

namespace zorv::documents {
namespace {

CommandResult pdf_text(const std::string& bytes, const PdfReader& read_pdf, std::string& text) {
  PdfOutcome outcome = read_pdf(bytes);
  switch (outcome.status) {
    case PdfOutcome::Status::text:
      text = std::move(outcome.text);
      return CommandResult::success();
    case PdfOutcome::Status::error:
      return CommandResult::failure("无法解析这个 PDF：" + outcome.text);
    case PdfOutcome::Status::crashed:
      break;
  }
  return CommandResult::failure("无法解析这个 PDF");
}

CommandResult word_text(const std::string& bytes, std::string& text) {
  WordBody body = read_word_body(bytes);
  switch (body.status) {
    case WordBody::Status::ok:
      text = word_xml_to_text(body.text);
      return CommandResult::success();
    case WordBody::Status::read_failed:
      return CommandResult::failure("读取文档失败：" + body.text);
    case WordBody::Status::not_word:
      break;
  }
  return CommandResult::failure("不是有效的 Word 文档");
}

}  // namespace

CommandResult extract_text(const std::string& name, const std::string& bytes, const PdfReader& read_pdf) {
  if (bytes.size() > kMaxDocumentBytes) return CommandResult::failure("文件太大（超过 10 MB）");
  std::string raw;
  CommandResult step = CommandResult::success();
  switch (document_kind_from_name(name)) {
    case DocumentKind::pdf:
      step = pdf_text(bytes, read_pdf, raw);
      break;
    case DocumentKind::word:
      step = word_text(bytes, raw);
      break;
    case DocumentKind::unsupported:
      return CommandResult::failure("只支持 PDF、Word（.docx）、TXT 和 Markdown 文件");
  }
  if (!step.ok) return step;
  std::string text = normalise_text(raw);
  if (text.empty()) return CommandResult::failure("文件里没有可以读取的文字（可能是扫描件或图片）");
  return CommandResult::success(std::move(text));
}

CommandResult extract_text_from_base64(const std::string& name, const std::string& data_b64,
                                       const PdfReader& read_pdf) {
  const std::optional<std::string> bytes = decode_base64_strict(data_b64);
  if (!bytes) return CommandResult::failure("文件内容无效");
  return extract_text(name, *bytes, read_pdf);
}

}  // namespace zorv::documents
