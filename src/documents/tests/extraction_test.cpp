/*
 * Tests the order of the checks in extraction and the exact messages the user sees. PDF cases run
 * against FakePdf, whose call count shows whether the reader was reached at all; Word cases go
 * through the real reader on archives made by the fixtures. Expected texts are written out here,
 * so a changed message fails a test.
 */
#include "documents/extraction.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"

namespace zorv::documents {
namespace {

constexpr const char* kNoText = "文件里没有可以读取的文字（可能是扫描件或图片）";
constexpr const char* kUnsupported = "只支持 PDF、Word（.docx）、TXT 和 Markdown 文件";
constexpr const char* kTooBig = "文件太大（超过 10 MB）";

// A PDF reader that answers with a fixed outcome and counts its calls.
struct FakePdf {
  Result<std::string> answer = std::string("text");
  int calls = 0;
  std::size_t last_size = 0;
  // The function keeps a pointer to this object, so the FakePdf must outlive it and stay in place.
  // In return, changing answer later affects readers already handed out.
  PdfReader reader() {
    return [this](const std::string& bytes) {
      ++calls;
      last_size = bytes.size();
      return answer;
    };
  }
};

void expect_failure(const CommandResult& result, const std::string& message) {
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), message);
}

TEST(Extraction, SizeLimitIsExactlyTenMebibytesAndComesBeforeTheKind) {
  FakePdf pdf;
  const std::string at_limit(kMaxDocumentBytes, 'x');
  const CommandResult accepted = extract_text("cv.pdf", at_limit, pdf.reader());
  ASSERT_TRUE(accepted.ok()) << accepted.error();
  EXPECT_EQ(pdf.last_size, 10'485'760u);

  // One byte over the limit. The .txt name would be refused for its kind as well, so getting the
  // size message proves that the size is checked first.
  const std::string over = at_limit + 'x';
  expect_failure(extract_text("cv.pdf", over, pdf.reader()), kTooBig);
  expect_failure(extract_text("notes.txt", over, pdf.reader()), kTooBig);
  EXPECT_EQ(pdf.calls, 1);
}

TEST(Extraction, Base64IsCheckedFirstAndThenTheDecodedSize) {
  FakePdf pdf;
  // Strict decoding: without the line feed this would be "foobar", and "Zg" lacks its "=="
  // padding.
  expect_failure(extract_text_from_base64("notes.txt", "Zm9v\nYmFy", pdf.reader()), "文件内容无效");
  expect_failure(extract_text_from_base64("cv.pdf", "Zg", pdf.reader()), "文件内容无效");
  // 10,485,760 bytes is an exact number of Base64 groups plus one byte.
  const std::string at_limit(kMaxDocumentBytes, '\x01');
  EXPECT_TRUE(extract_text_from_base64("CV.PDF", testing::encode_base64(at_limit), pdf.reader()).ok());
  // The encoded text is about 14 million characters for 10 MiB of data, so the limit has to be
  // applied to the decoded bytes.
  expect_failure(extract_text_from_base64("a.txt", testing::encode_base64(at_limit + 'x'), pdf.reader()), kTooBig);
  // An empty file is no decoding error: it reaches the reader as zero bytes.
  pdf.answer = std::string("");
  expect_failure(extract_text_from_base64("empty.pdf", "", pdf.reader()), kNoText);
  // Counts the file at the limit and the empty one; the other three calls stopped before the
  // reader.
  EXPECT_EQ(pdf.calls, 2);
  EXPECT_EQ(pdf.last_size, 0u);
}

TEST(Extraction, RefusesOtherKindsWithoutReadingThem) {
  FakePdf pdf;
  // The bytes start like a PDF in each case, so a refusal shows that the name alone decides the
  // kind.
  for (const char* name : {"notes.txt", "README.md", "old.doc", "cut.pd", "cv", ""}) {
    expect_failure(extract_text(name, "%PDF-1.4", pdf.reader()), kUnsupported);
  }
  EXPECT_EQ(pdf.calls, 0);
}

TEST(Extraction, MapsPdfReaderOutcomesToMessages) {
  struct Case {
    Result<std::string> outcome;
    bool ok;
    std::string text;
  };
  // The first case loses its outer White_Space, and its two blank lines become one; "Engineer"
  // keeps its indentation because it is not on the first line. The second is White_Space
  // throughout, so a successful read still ends as a failure.
  const Case cases[] = {
      {std::string("  Jane Doe  \n\n\n  Engineer \n\f"), true, "Jane Doe\n\n  Engineer"},
      {std::string("\f\f\n"), false, kNoText},
      {fail("the document is password-protected"), false, "无法解析这个 PDF：the document is password-protected"},
      {fail(kPdfReaderCrashed), false, "无法解析这个 PDF"},
  };
  for (const Case& c : cases) {
    FakePdf pdf;
    pdf.answer = c.outcome;
    const CommandResult result = extract_text("x.pdf", "%PDF", pdf.reader());
    EXPECT_EQ(result.ok(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(result.value(), c.text);
    } else {
      EXPECT_EQ(result.error(), c.text);
    }
  }
}

TEST(Extraction, WordDocumentIsScannedAndNormalised) {
  FakePdf pdf;
  // Three <w:p></w:p> shrink to one empty line, while the self-closing <w:p/> pair adds none. The
  // tab after "Rust" goes as trailing White_Space, and <w:br/> starts a new line. "&amp;" is
  // decoded, but the numeric reference stays as written.
  const std::string docx = testing::make_docx(
      testing::word_body("<w:p><w:r><w:t xml:space=\"preserve\">  Jane Doe   </w:t></w:r></w:p>"
                         "<w:p></w:p><w:p></w:p><w:p></w:p>"
                         "<w:p><w:r><w:t xml:space=\"preserve\">    Skills: C++ &amp; Rust</w:t><w:tab/></w:r></w:p>"
                         "<w:p/><w:p/>"
                         "<w:p><w:r><w:t>Line one</w:t><w:br/><w:t>Line two &#20320;</w:t></w:r></w:p>"));
  const CommandResult result = extract_text("RÉSUMÉ.DOCX", docx, pdf.reader());
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value(), "Jane Doe\n\n    Skills: C++ & Rust\nLine one\nLine two &#20320;");
  EXPECT_EQ(pdf.calls, 0);
}

TEST(Extraction, WordFailuresHaveTheirMessages) {
  FakePdf pdf;
  const std::string spreadsheet = testing::make_zip({{"xl/workbook.xml", "<workbook/>"}});
  expect_failure(extract_text("sheet.docx", spreadsheet, pdf.reader()), "不是有效的 Word 文档");
  expect_failure(extract_text("garbage.docx", "not a zip at all", pdf.reader()), "不是有效的 Word 文档");
  const std::string bad_utf8 = testing::make_docx(testing::word_body("<w:p>\xC3\x28</w:p>"));
  const CommandResult result = extract_text("bad.docx", bad_utf8, pdf.reader());
  EXPECT_FALSE(result.ok());
  // Just the prefix is compared, since the rest is the Word reader's own description.
  EXPECT_TRUE(result.error().starts_with("读取文档失败：")) << result.error();
  // The body is read without error, but a lone space normalises to nothing.
  expect_failure(extract_text("blank.docx", testing::make_docx(testing::word_body("<w:p> </w:p><w:p/>")), pdf.reader()),
                 kNoText);
}

}  // namespace
}  // namespace zorv::documents
