#include <gtest/gtest.h>

#include <stdexcept>

#include "lib/dispatcher.h"
#include "lib/window_toggle.h"

namespace zorv {
namespace {

using nlohmann::json;

struct RecordingReply : shell::Reply {
  std::vector<CommandResult> answers;
  void send(const CommandResult& r) override { answers.push_back(r); }
};

// Records which body ran with which arguments.
struct FakeBodies : CommandBodies {
  std::vector<std::string> calls;
  CommandResult get_secret(const std::string& n) override { return note("get_secret " + n); }
  CommandResult set_secret(const std::string& n, const std::string& v) override {
    return note("set_secret " + n + "=" + v);
  }
  CommandResult session_list() override { return note("session_list"); }
  CommandResult session_save(const std::string& i, const std::string& j) override {
    return note("session_save " + i + " " + j);
  }
  CommandResult session_delete(const std::string& i) override { return note("session_delete " + i); }
  CommandResult stop_capture() override { return note("stop_capture"); }
  CommandResult start_capture(const json& a) override { return note("start_capture " + a.dump()); }
  CommandResult append_metrics(const std::string& d, const std::string& l) override {
    return note("append_metrics " + d + " " + l);
  }
  CommandResult set_tray_language(const std::string& l) override { return note("set_tray_language " + l); }
  CommandResult get_capture_status() override { return note("get_capture_status"); }
  CommandResult toggle_window_visibility(shell::AppWindow*) override { return note("toggle_window_visibility"); }
  CommandResult capture_screen() override {
    if (screen_throws) throw std::runtime_error("boom");
    return note("capture_screen");
  }
  CommandResult extract_document_text(const std::string& n, const std::string& d) override {
    return fail("body " + n + " " + d);
  }
  bool capture_device_changed() override { return true; }
  bool screen_throws = false;

  CommandResult note(std::string call) {
    calls.push_back(call);
    return CommandResult(call);
  }
};

struct DispatchTest : ::testing::Test {
  FakeBodies bodies;
  int spawned = 0;
  // Runs tasks inline; the blocking pool turns an escaped exception into a description.
  TaskRunner tasks{[this](std::function<void()> t) {
                     ++spawned;
                     t();
                   },
                   [](std::function<void()> w) -> std::string {
                     try {
                       w();
                       return {};
                     } catch (const std::exception& e) {
                       return std::string("task panicked: ") + e.what();
                     }
                   }};

  std::pair<bool, std::vector<CommandResult>> call(const std::string& name, const json& args = json::object()) {
    auto reply = std::make_shared<RecordingReply>();
    const bool handled = invoke_dispatch(name, args, reply, nullptr, bodies, tasks);
    return {handled, reply->answers};
  }
  std::string error_of(const std::string& name, const json& args) {
    auto [handled, answers] = call(name, args);
    EXPECT_TRUE(handled);
    EXPECT_EQ(answers.size(), 1u);
    return answers.empty() || answers[0].ok() ? "" : answers[0].error();
  }
};

TEST_F(DispatchTest, MatchesTheFourteenNamesExactly) {
  for (const char* name :
       {"get_secret", "set_secret", "session_list", "session_save", "session_delete", "stop_capture", "start_capture",
        "append_metrics", "capture_screen", "set_tray_language", "get_capture_status", "extract_document_text",
        "capture_device_changed", "toggle_window_visibility"})
    EXPECT_TRUE(call(name).first) << name;
  for (const char* name : {"Get_Secret", "get_secret ", "GET_SECRET", "plugin:get_secret", "", "unknown"}) {
    auto [handled, answers] = call(name);
    EXPECT_FALSE(handled) << name;
    EXPECT_TRUE(answers.empty()) << name;  // the framework answers "not found"
  }
}

TEST_F(DispatchTest, ArgumentErrorsNameTheKeyAndStopTheBody) {
  EXPECT_EQ(error_of("get_secret", json::object()),
            "invalid args `name` for command `get_secret`: command get_secret missing required key name");
  EXPECT_EQ(error_of("set_secret", {{"name", "groq"}}),
            "invalid args `value` for command `set_secret`: command set_secret missing required key value");
  EXPECT_EQ(error_of("set_secret", {{"name", "groq"}, {"value", 5}}),
            "invalid args `value` for command `set_secret`: invalid type: integer `5`, expected a string");
  EXPECT_EQ(error_of("session_save", {{"id", nullptr}, {"json", "{}"}}),
            "invalid args `id` for command `session_save`: invalid type: null, expected a string");
  EXPECT_EQ(error_of("append_metrics", {{"date", "2026-01-01"}, {"line", {{"a", 1}}}}),
            "invalid args `line` for command `append_metrics`: invalid type: map, expected a string");
  EXPECT_TRUE(bodies.calls.empty());
}

TEST_F(DispatchTest, DocumentDataKeyIsSpelledExactly) {
  for (const char* wrong : {"data_b64", "datab64", "DataB64"})
    EXPECT_EQ(error_of("extract_document_text", {{"name", "cv.pdf"}, {wrong, "AAAA"}}),
              "invalid args `dataB64` for command `extract_document_text`: command extract_document_text missing "
              "required key dataB64")
        << wrong;
  EXPECT_EQ(error_of("extract_document_text", {{"name", "cv.pdf"}, {"dataB64", "AAAA"}}), "body cv.pdf AAAA");
  EXPECT_EQ(spawned, 4);  // argument reading happens inside the task too
}

TEST_F(DispatchTest, ExtraKeysAreIgnoredAndArgumentsArriveInOrder) {
  auto [handled, answers] = call("set_secret", {{"value", "k"}, {"name", "groq"}, {"extra", 1}});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].value(), "set_secret groq=k");
  call("start_capture");  // no options at all: the body applies the defaults
  EXPECT_EQ(bodies.calls.back(), "start_capture {}");
}

TEST_F(DispatchTest, AsynchronousCommandsReplyFromTheRuntime) {
  auto [handled, answers] = call("capture_device_changed");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].value(), true);
  EXPECT_EQ(spawned, 1);

  bodies.screen_throws = true;
  auto [h2, failed] = call("capture_screen");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].error(), "截图失败：task panicked: boom");
}

struct FakeWindow : shell::AppWindow {
  bool visible = true;
  std::optional<std::string> show_error;
  std::vector<std::string> steps;
  std::string label() const override { return "main"; }
  Result<bool> is_visible() override { return visible; }
  Result<void> hide() override {
    steps.push_back("hide");
    visible = false;
    return {};
  }
  Result<void> show() override {
    steps.push_back("show");
    if (show_error) return fail(*show_error);
    visible = true;
    return {};
  }
  Result<void> focus() override {
    steps.push_back("focus");
    return {};
  }
  Result<void> unminimize() override { return {}; }
  unsigned long native_id() const override { return 0; }
  Result<shell::WindowFrame> frame() const override { return fail("not on the screen"); }
};

TEST(ToggleVisibility, HidesThenShowsAndFocusesOnlyAfterASuccessfulShow) {
  FakeWindow w;
  EXPECT_TRUE(toggle_visibility(w).ok());
  EXPECT_TRUE(toggle_visibility(w).ok());
  EXPECT_EQ(w.steps, (std::vector<std::string>{"hide", "show", "focus"}));

  w.visible = false;
  w.steps.clear();
  w.show_error = "cannot map window";
  const CommandResult r = toggle_visibility(w);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "cannot map window");
  EXPECT_EQ(w.steps, (std::vector<std::string>{"show"}));
}

}  // namespace
}  // namespace zorv
