/*
 * Pins the text rules that need no helper process: strict Base64, document kind by file name, XML
 * entity decoding, the scan of Word XML and the final normalisation. Most tests are tables of
 * input and expected output, run in a loop whose message names the failing row, so one failure
 * does not hide the others. Near misses have rows of their own because the rules are exact: a
 * change that makes a function more lenient should fail here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "documents/base64.h"
#include "documents/document_kind.h"
#include "documents/normalise.h"
#include "documents/word_text.h"
#include "fixtures.h"

namespace zorv::documents {
namespace {

TEST(Base64, AcceptsOnlyCanonicalPaddedText) {
  struct Case {
    const char* text;
    // nullopt means the text is refused, which differs from an empty string, the correct result
    // for empty input.
    std::optional<std::string> bytes;
  };
  // "Zg==" holds the values 25 and 32, in bits 011001 100000: the first eight give 0x66, "f", and
  // the four left over are zero. "Zh==" ends in 100001, so a leftover bit is set. Accepting it
  // would give the same byte a second spelling. "Zm9=" fails likewise on its two leftover bits.
  const Case cases[] = {
      {"", std::string()},
      {"Zg==", std::string("f")},
      {"Zm8=", std::string("fo")},
      {"Zm9v", std::string("foo")},
      {"+/+/", std::string("\xfb\xff\xbf")},
      {"AA==", std::string(1, '\0')},
      {"Zg", std::nullopt},  // padding left out
      {"Zm8", std::nullopt},
      {"Zm9v\nYmFy", std::nullopt},    // line break
      {"Zm9v YmFy", std::nullopt},     // blank
      {"Zm9vYmFy\r\n", std::nullopt},  // trailing line end
      {"Zh==", std::nullopt},          // unused bits not zero
      {"Zm9=", std::nullopt},
      {"Z===", std::nullopt},
      {"====", std::nullopt},
      {"Zg==Zg==", std::nullopt},  // padding inside the text
      {"Zm=v", std::nullopt},
      {"Zm9-", std::nullopt},  // URL-safe alphabet
      {"Zm9_", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto decoded = decode_base64_strict(c.text);
    // Folds a refusal into nullopt so that one comparison covers both outcomes; the error text is
    // not checked.
    EXPECT_EQ(decoded ? std::optional<std::string>(decoded.value()) : std::nullopt, c.bytes) << '"' << c.text << '"';
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // Lengths 256, 255 and 254 leave 1, 0 and 2 bytes after the last full group of three, so the
  // encoder ends in "==", no padding and "=".
  for (std::size_t len : {all.size(), all.size() - 1, all.size() - 2}) {
    const std::string bytes = all.substr(0, len);
    EXPECT_EQ(decode_base64_strict(testing::encode_base64(bytes)).value(), bytes) << len;
  }
}

TEST(DocumentKind, LowerCasesTheWholeNameBeforeLookingAtTheEnding) {
  struct Case {
    const char* name;
    DocumentKind kind;
  };
  // Only the very end of the name decides, dot included: "cv.pdf.zip" and "cv.pdf " with its
  // trailing blank are unsupported, while a bare ".pdf" counts. "a.p" and the empty name are
  // shorter than any ending looked for.
  const Case cases[] = {
      {"cv.pdf", DocumentKind::pdf},
      {"CV.PDF", DocumentKind::pdf},
      {".pdf", DocumentKind::pdf},
      {"RÉSUMÉ.DOCX", DocumentKind::word},
      {"简历.Docx", DocumentKind::word},
      {".docx", DocumentKind::word},
      {"archive.tar.PDF", DocumentKind::pdf},
      {"notes.txt", DocumentKind::unsupported},
      {"old.doc", DocumentKind::unsupported},
      {"cut.pd", DocumentKind::unsupported},
      {"cv.pdf ", DocumentKind::unsupported},
      {"pdf", DocumentKind::unsupported},
      {"a.p", DocumentKind::unsupported},
      {"", DocumentKind::unsupported},
      {"cv.pdf.zip", DocumentKind::unsupported},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(document_kind_from_name(c.name), c.kind) << c.name;
  }
  // A NUL inside the name does not cut the lower-casing short.
  EXPECT_EQ(document_kind_from_name(std::string("a\0B.PDF", 7)), DocumentKind::pdf);
}

TEST(XmlEntities, DecodesTheFiveNamedEntitiesOnceInTheFixedOrder) {
  struct Case {
    const char* xml;
    const char* text;
  };
  // An entity needs its semicolon, so "&lt" stays as it is. In "&&lt;" the first ampersand belongs
  // to no entity and is kept, while the rest is decoded.
  const Case cases[] = {
      {"a &lt;b&gt; &quot;c&quot; &apos;d&apos; &amp; e", "a <b> \"c\" 'd' & e"},
      {"&amp;amp;", "&amp;"},  // decoded once only
      {"&amp;lt;", "&lt;"},    // "&amp;" goes last, so this does not become "<"
      {"&#20320;&#x4F60;", "&#20320;&#x4F60;"},
      {"&nbsp;&copy;", "&nbsp;&copy;"},
      {"&lt", "&lt"},
      {"&&lt;", "&<"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_xml_entities(c.xml), c.text) << c.xml;
  }
}

TEST(WordText, TurnsParagraphsBreaksAndTabsIntoLineFeedsAndTabs) {
  struct Case {
    const char* label;
    std::string xml;
    std::string text;
  };
  // In the tab-stop row the name of the first tab tag ends at the blank before its attribute, so
  // it adds a tab just like the one between x and y. In the comment row the tag opened by "<!--"
  // closes at the ">" of the inner w:br; its name is "!--", so no line feed is added, and " -->"
  // comes out as text.
  const Case cases[] = {
      {"paragraphs", "<w:p><w:r><w:t>One</w:t></w:r></w:p><w:p><w:r><w:t>Two</w:t></w:r></w:p>", "One\nTwo\n"},
      {"empty paragraphs with both tags", "<w:p>A</w:p><w:p></w:p><w:p></w:p><w:p></w:p><w:p>B</w:p>", "A\n\n\n\nB\n"},
      {"empty-element paragraphs add nothing", "<w:p>A</w:p><w:p/><w:p/><w:p/><w:p>B</w:p>", "A\nB\n"},
      {"line break and carriage return", "<w:p>a<w:br/>b<w:cr/>c<w:br w:type=\"page\"/>d</w:p>", "a\nb\nc\nd\n"},
      {"tab, also in tab-stop definitions",
       "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\"/></w:tabs></w:pPr>x<w:tab/>y</w:p>", "\tx\ty\n"},
      {"closing tag only counts for w:p", "<w:p>a</w:br></w:tab></w:r>b</w:p>", "ab\n"},
      {"names are exact", "<w:P>a</w:P><w:pPr>b</w:pPr><w:brx/>c<W:TAB/>d<w:p>e</w:p >", "abcde\n"},
      {"leading slashes are all skipped", "<w:p>a<//w:p>", "a\n"},
      {"name ends at Unicode White_Space", "<w:p>a</w:p\xC2\xA0x>", "a\n"},
      {"name ends at a slash", "x<w:tab/>y<w:br/ >", "x\ty\n"},
      {"attributes are not looked at", "<w:r w:name=\"w:br\">a</w:r>", "a"},
      {"empty tag", "a<>b</>", "ab"},
      {"comments are tags that end at their first >", "<?xml version=\"1.0\"?><!-- <w:br/> --><w:t>a</w:t>", " -->a"},
      {"entities decoded in text", "<w:t>R&amp;D &lt;team&gt;</w:t>", "R&D <team>"},
      {"text after the last tag is dropped", "<w:t>kept</w:t>dropped", "kept"},
      {"text before an unclosed tag is kept", "<w:t>kept</w:t>also<w:t never", "keptalso"},
      {"no tags at all", "plain text", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(word_xml_to_text(c.xml), c.text) << c.label;
  }
}

TEST(Normalise, TrimsLinesAndCollapsesBlankRuns) {
  struct Case {
    const char* label;
    std::string in;
    std::string out;
  };
  // A line holding only White_Space counts as blank. In the form feed row the lines are "page
  // one", blank, "page two", blank: the inner blank line becomes the single empty line and the
  // last one is dropped. U+2028 is trimmed as trailing whitespace. U+200B stays because it is not
  // White_Space, invisible as it is.
  const Case cases[] = {
      {"empty", "", ""},
      {"only whitespace", " \t\n\r\n\f\n\xE3\x80\x80\n", ""},
      {"trailing spaces go", "one  \ntwo\t\n", "one\ntwo"},
      {"indentation kept except on the first line", "   first\n    second\n\tthird", "first\n    second\n\tthird"},
      {"leading blank lines dropped", "\n\n  \nfirst\nsecond", "first\nsecond"},
      {"a blank run becomes one empty line", "a\n\n \n\t\nb\n\n\nc", "a\n\nb\n\nc"},
      {"trailing blank lines dropped", "a\n\n\n", "a"},
      {"CRLF line ends", "a\r\n\r\nb\r\n", "a\n\nb"},
      {"Unicode trailing whitespace", "a\xC2\xA0\xE2\x80\x83\xE3\x80\x80\nb\xE2\x80\xA8", "a\nb"},
      {"form feed between pages", "page one\n\f\npage two\n\f", "page one\n\npage two"},
      {"inner whitespace kept", "a  b\tc", "a  b\tc"},
      {"non-breaking space indent kept on later lines", "x\n\xC2\xA0y", "x\n\xC2\xA0y"},
      {"zero-width space is not White_Space", "a\xE2\x80\x8B", "a\xE2\x80\x8B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalise_text(c.in), c.out) << c.label;
  }
}

}  // namespace
}  // namespace zorv::documents
