#include "audio/capture/capture_options.h"

#include <gtest/gtest.h>

namespace zorv::audio {
namespace {

using nlohmann::json;

TEST(CaptureOptionsTest, AcceptedFormsAndDefaults) {
  struct Case {
    json args;
    bool remote;
    bool self;
  };
  const Case cases[] = {
      {json(nullptr), true, false},  // no argument object at all
      {json::object(), true, false},
      {{{"options", nullptr}}, true, false},
      {{{"options", json::object()}}, true, false},
      {{{"options", {{"self", true}}}}, true, true},
      {{{"options", {{"remote", false}, {"self", true}, {"extra", 5}}}}, false, true},
      {{{"options", json::array()}}, true, false},
      {{{"options", {false}}}, false, false},
      {{{"options", {false, true}}}, false, true},
      {{{"Options", "ignored"}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.dump());
    const auto options = read_capture_options(c.args);
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options.value().remote, c.remote);
    EXPECT_EQ(options.value().self, c.self);
  }
}

TEST(CaptureOptionsTest, InvalidFormsGiveTheArgumentError) {
  const std::string prefix = "invalid args `options` for command `start_capture`: ";
  struct Case {
    json options;
    std::string reason;
  };
  const Case cases[] = {
      {"both", R"(invalid type: string "both", expected struct CaptureOptions)"},
      {5, "invalid type: integer `5`, expected struct CaptureOptions"},
      {true, "invalid type: boolean `true`, expected struct CaptureOptions"},
      {{{"remote", 1}}, "invalid type: integer `1`, expected a boolean"},
      {{{"self", nullptr}}, "invalid type: null, expected a boolean"},
      {{{"self", "true"}}, R"(invalid type: string "true", expected a boolean)"},
      {json::array({true, 0}), "invalid type: integer `0`, expected a boolean"},
      {json::array({true, false, true}), "invalid length 3, expected fewer elements in array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.dump());
    EXPECT_EQ(read_capture_options({{"options", c.options}}).error(), prefix + c.reason);
  }
}

}  // namespace
}  // namespace zorv::audio
