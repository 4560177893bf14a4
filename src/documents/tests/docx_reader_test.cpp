/*
 * Pins down which archives read_word_body accepts and which failure it gives for the rest. The
 * archives are built in memory by the fixtures, so a single property can be spoilt at a time.
 * Failures to find or open the member must give kNotAWordDocument, while failures during reading
 * must give another text.
 */
#include "documents/docx_reader.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>

#include "fixtures.h"

namespace zorv::documents {
namespace {

using testing::make_zip;

TEST(DocxReader, ReadsTheBodyMemberByItsExactName) {
  const std::string body = testing::word_body("<w:p>你好</w:p>");
  const auto read = read_word_body(make_zip({{"word/styles.xml", "<styles/>"}, {"word/document.xml", body}}));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read.value(), body);
}

TEST(DocxReader, AnythingButAReadableMemberIsNotWord) {
  // Half of this archive lacks the zip directory, which sits at the end of the file.
  const std::string good = testing::make_docx(testing::word_body("<w:p>x</w:p>"));
  struct Case {
    const char* label;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"not a zip", "%PDF-1.7 not a zip"},
      {"truncated archive", good.substr(0, good.size() / 2)},
      {"member missing (a spreadsheet)", make_zip({{"xl/workbook.xml", "<workbook/>"}})},
      {"member name in other case", make_zip({{"Word/Document.xml", "<w:p>x</w:p>"}})},
      {"member in a subfolder", make_zip({{"x/word/document.xml", "<w:p>x</w:p>"}})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_word_body(c.bytes).error(), kNotAWordDocument) << c.label;
  }
}

TEST(DocxReader, EncryptedMemberIsNotWord) {
  // The 1 asks about encrypting, which make_zip needs; without it the fixture would throw.
  if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1)) GTEST_SKIP() << "libzip built without AES";
  const std::string docx = make_zip({{"word/document.xml", "<w:p>secret</w:p>", false, true}});
  EXPECT_EQ(read_word_body(docx).error(), kNotAWordDocument);
}

TEST(DocxReader, ChecksumMismatchIsAReadFailureWithDescription) {
  // Stored uncompressed, so the text can be found and changed in the archive's bytes while the
  // recorded checksum stays that of the old text.
  std::string docx = make_zip({{"word/document.xml", "<w:p>original text</w:p>", true}});
  const std::size_t at = docx.find("original");
  ASSERT_NE(at, std::string::npos);
  docx[at] = 'O';
  const auto read = read_word_body(docx);
  ASSERT_FALSE(read);
  EXPECT_NE(read.error(), kNotAWordDocument);
  EXPECT_FALSE(read.error().empty());
}

TEST(DocxReader, InvalidUtf8IsAReadFailure) {
  // In turn: a lead byte without its continuation, an encoded surrogate (U+D800), an overlong "/",
  // and a byte that UTF-8 never uses.
  for (const std::string bad : {"<w:p>\xC3\x28</w:p>", "<w:p>\xED\xA0\x80</w:p>", "<w:p>\xC0\xAF</w:p>", "\xFF"}) {
    EXPECT_EQ(read_word_body(testing::make_docx(bad)).error(), "stream did not contain valid UTF-8");
  }
}

TEST(DocxReader, BodyOverTheLimitIsRefusedNotInflated) {
  // 65 MiB of one letter deflates to a few hundred KiB: the shape of a zip bomb.
  const std::string huge((std::size_t{65} << 20), 'a');
  EXPECT_EQ(read_word_body(make_zip({{"word/document.xml", huge}})).error(), "word/document.xml is larger than 64 MiB");

  // The limit is inclusive: 67,108,864 bytes still pass. The body is no XML at all, so the reader
  // does not check its form.
  const std::string at_limit(kMaxWordBodyBytes, 'a');
  const auto fits = read_word_body(make_zip({{"word/document.xml", at_limit}}));
  ASSERT_TRUE(fits) << fits.error();
  EXPECT_EQ(fits.value().size(), kMaxWordBodyBytes);
}

}  // namespace
}  // namespace zorv::documents
