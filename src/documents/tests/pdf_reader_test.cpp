/*
 * Checks PDF text extraction at two levels: extract_text with a reader callback that runs the
 * helper program at kHelper, and run_pdf_helper and read_helper_output on their own. PDFs made on
 * the fly go through the real helper, while shell scripts take its place where a test needs it to
 * fail. Together the expectations pin the protocol: the document goes in on standard input, and
 * the answer is one letter, T before text or E before an error message, with exit status zero.
 * Anything else becomes kPdfReaderCrashed, which extract_text turns into a message without
 * details.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "documents/extraction.h"
#include "documents/pdf_runner.h"
#include "fixtures.h"

namespace zorv::documents {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

const std::string kHelper = ZORV_PDF_HELPER;

// Fits run_pdf_helper to the one-argument reader that extract_text takes, leaving its time and
// size limits at their defaults.
PdfReader real_reader() {
  return [](const std::string& bytes) { return run_pdf_helper(kHelper, bytes); };
}

// A stand-in helper written as a shell script, for the ways a helper can misbehave.
std::string script(const TempDir& dir, const std::string& name, const std::string& body) {
  const auto path = dir.path() / name;
  testing::write_file(path, "#!/bin/sh\n" + body + "\n");
  // The execute bit lets the system start the file through its "#!" line.
  chmod(path.c_str(), 0755);
  return path.string();
}

// Returns the encrypted bytes, or an empty string when qpdf cannot be run or reports failure, so
// callers can tell a missing tool from a reader error. Calls sharing a folder overwrite the same
// two files, which works because the result is read into memory before returning. Password and
// paths stand in single quotes and must not contain one.
std::string qpdf_encrypt(const TempDir& dir, const std::string& pdf, const std::string& user_password) {
  const auto in = dir.path() / "plain.pdf";
  const auto out = dir.path() / "locked.pdf";
  testing::write_file(in, pdf);
  const std::string command =
      "qpdf --encrypt '" + user_password + "' owner-pw 256 -- '" + in.string() + "' '" + out.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  return testing::read_file(out);
}

TEST(PdfReader, ExtractsTheTextOfAllPages) {
  const std::string pdf = testing::make_text_pdf({{"Jane Doe", "Software Engineer"}, {"Second page"}});
  const CommandResult result = extract_text("CV.PDF", pdf, real_reader());
  ASSERT_TRUE(result.ok()) << result.error();
  // Each page ends in a form feed, which normalisation turns into one empty line between pages.
  EXPECT_EQ(result.value(), "Jane Doe\nSoftware Engineer\n\nSecond page");
}

// A two-column résumé as a word processor writes it (LibreOffice Writer, from
// fixtures/two_column_resume.fodt): each column's text comes out whole, the left one first.
TEST(PdfReader, TwoColumnsComeOutOneAfterTheOther) {
  const std::string pdf = testing::read_file(std::string(ZORV_DOCUMENT_FIXTURES) + "/two_column_resume.pdf");
  // An empty document would be reported further down as an unreadable PDF, hiding that the fixture
  // itself is the problem.
  ASSERT_FALSE(pdf.empty());
  const CommandResult result = extract_text("resume.pdf", pdf, real_reader());
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value(),
            "Jane Doe\nContact: jane@example.com\nSkills: C++, Rust, distributed systems\nLanguages: English, Chinese\n"
            "Experience\nSenior engineer at Example Corp\nLed the storage team for five years\n"
            "Education: BSc Computer Science");
}

TEST(PdfReader, ImageOnlyPdfHasNoText) {
  const CommandResult result = extract_text("scan.pdf", testing::make_image_pdf(), real_reader());
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "文件里没有可以读取的文字（可能是扫描件或图片）");
}

TEST(PdfReader, PasswordProtectedPdfIsAnErrorNotACrash) {
  TempDir dir;
  const std::string pdf = testing::make_text_pdf({{"Confidential"}});
  const std::string locked = qpdf_encrypt(dir, pdf, "user-pw");
  ASSERT_FALSE(locked.empty());
  const CommandResult result = extract_text("locked.pdf", locked, real_reader());
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "无法解析这个 PDF：the document is password-protected");

  // Encrypted with an empty user password the file opens without one and is read.
  const CommandResult open = extract_text("open.pdf", qpdf_encrypt(dir, pdf, ""), real_reader());
  ASSERT_TRUE(open.ok()) << open.error();
  EXPECT_EQ(open.value(), "Confidential");
}

// Half a file, a bare beginning, plain text and no bytes at all must each bring the helper's own E
// answer. The detail after the colon proves that: a crashed helper gives the same message without
// it.
TEST(PdfReader, BrokenFilesGiveAMessage) {
  const std::string pdf = testing::make_text_pdf({{"Some text"}});
  for (const std::string& bytes :
       {pdf.substr(0, pdf.size() / 2), pdf.substr(0, 20), std::string("not a pdf"), std::string()}) {
    const CommandResult result = extract_text("broken.pdf", bytes, real_reader());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "无法解析这个 PDF：the file is not a readable PDF document") << bytes.size();
  }
}

TEST(PdfRunner, HelperThatDiesOrMisbehavesCountsAsACrash) {
  TempDir dir;
  // The size matters for the case that quits without reading. A short input could fit in the
  // pipe's buffer and be written before the script exits, and the broken pipe would never be met.
  const std::string big(kMaxDocumentBytes, 'x');
  struct Case {
    const char* label;
    std::string helper;
    std::string input;
  };
  // The scripts that start with cat drain their input first, so the failure named in the label is
  // the only one. "$$" is the shell's own process id, so the script itself dies from the signal.
  // "Tpartial" with status 3 shows that a well-formed answer does not count when the exit status
  // is bad.
  const Case cases[] = {
      {"killed by a signal", script(dir, "segv", "cat >/dev/null; kill -SEGV $$"), "%PDF"},
      {"exits with an error status", script(dir, "fail", "cat >/dev/null; printf Tpartial; exit 3"), "%PDF"},
      {"says nothing", script(dir, "silent", "cat >/dev/null"), "%PDF"},
      {"answers out of protocol", script(dir, "odd", "cat >/dev/null; printf 'Xtext'"), "%PDF"},
      // Stops reading a large input: writing on must not raise SIGPIPE in this process.
      {"quits without reading", script(dir, "quit", "exit 0"), big},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_pdf_helper(c.helper, c.input).error(), kPdfReaderCrashed) << c.label;
  }
  // Uses the script killed by a signal, so the first row of the table has to stay first.
  const CommandResult result =
      extract_text("x.pdf", "%PDF", [&](const std::string& bytes) { return run_pdf_helper(cases[0].helper, bytes); });
  EXPECT_EQ(result.error(), "无法解析这个 PDF");
}

// Found by the PDF output fuzzer: a text that is not UTF-8 passed for success and then failed as
// a JSON serialiser error on its way to the page.
TEST(PdfRunner, OutputThatIsNotUtf8IsOutOfProtocol) {
  // The first literal is split because a hex escape takes in all hex digits that follow, and the
  // "a" of "age" is one. The samples cover a stray continuation byte, a byte that UTF-8 never
  // uses, in an E answer, and a lead byte with nothing after it.
  for (const char* output : {"TP\x94"
                             "age one\r\n",
                             "Ebad \xff description", "T\xc3"}) {
    EXPECT_EQ(read_helper_output(true, output).error(), kPdfReaderCrashed) << output;
  }
  // Only the leading letter is removed. The line feed stays, since normalisation is not part of
  // this step.
  EXPECT_EQ(read_helper_output(true, "T简历\n").value(), "简历\n");
  EXPECT_EQ(read_helper_output(true, "Edamaged").error(), "damaged");
  EXPECT_EQ(read_helper_output(false, "Tcomplete text").error(), kPdfReaderCrashed);
}

TEST(PdfRunner, HelperOverItsTimeIsKilled) {
  TempDir dir;
  // With exec the sleeping process is the one the runner started. As a child of the shell, sleep
  // could outlive the kill and keep the output pipe open.
  const std::string slow = script(dir, "slow", "cat >/dev/null; exec sleep 30");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run_pdf_helper(slow, "%PDF", 300ms).error(), kPdfReaderCrashed);
  // Far below the 30 seconds of the script, so passing means the call did not wait for it, yet
  // roomy enough over 300 ms for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(PdfRunner, OversizedTextIsRefused) {
  TempDir dir;
  const std::string chatty = script(dir, "chatty", "cat >/dev/null; printf T; head -c 5000 /dev/zero");
  // The script writes 5001 bytes against a limit of 1000. The message states the limit in whole
  // MiB, hence the 0.
  EXPECT_EQ(run_pdf_helper(chatty, "%PDF", 5s, 1000).error(), "the text is larger than 0 MiB");
}

TEST(PdfRunner, MissingHelperIsAnError) {
  TempDir dir;
  // The folder exists and the file does not, so starting fails with ENOENT, whose system text ends
  // the message. This error is kept apart from kPdfReaderCrashed.
  EXPECT_EQ(run_pdf_helper((dir.path() / "absent").string(), "%PDF").error(),
            "cannot start the PDF reader: No such file or directory");
}

TEST(PdfRunner, ConcurrentCallsDoNotWaitForEachOther) {
  const std::string pdf = testing::make_text_pdf({{"Parallel"}});
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::future<Result<std::string>>> runs;
  for (int i = 0; i < 6; ++i) {
    // The async policy forces a thread per call; the default policy may defer the work to get()
    // and run the calls one by one. These futures wait in their destructors, so `pdf`, declared
    // before `runs`, outlives the threads even when an ASSERT leaves early.
    runs.push_back(std::async(std::launch::async, [&] { return run_pdf_helper(kHelper, pdf); }));
  }
  for (auto& run : runs) {
    const auto outcome = run.get();
    ASSERT_TRUE(outcome) << outcome.error();
    // A search rather than an exact match, because run_pdf_helper returns text that has not been
    // normalised.
    EXPECT_NE(outcome.value().find("Parallel"), std::string::npos);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

}  // namespace
}  // namespace zorv::documents
