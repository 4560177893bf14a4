// A whole Word file (any bytes given a .docx name): the archive reading, the body scan and the
// reply to the page, which is either the text or one of the Word messages, and can be written
// back as JSON.
#include "documents/extraction.h"
#include "fuzz_support.h"

using namespace zorv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CommandResult result = documents::extract_text("CV.DOCX", std::string(fuzz::as_text(data, size)),
                                                       [](const std::string&) -> Result<std::string> { std::abort(); });
  if (result.ok()) {
    fuzz::check(result.value().is_string() && !result.value().get<std::string>().empty(), "success without text");
  } else {
    fuzz::check(result.error() == "不是有效的 Word 文档" || result.error().starts_with("读取文档失败：") ||
                    result.error() == "文件里没有可以读取的文字（可能是扫描件或图片）",
                "a message that is not one of the Word messages");
  }
  fuzz::check_reply_writable(result);
  return 0;
}
