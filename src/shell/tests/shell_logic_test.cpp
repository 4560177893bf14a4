/*
 * Covers the shell's logic without a real window, tray or web page. Assets, capabilities, address
 * scopes, menus, resize edges and page calls are mostly checked by tables of inputs and expected
 * answers, while the configuration tests read the files under ZORV_CONFIG_DIR. The tray and the
 * command replies are driven through fakes that record what they receive, and the event hub gets
 * callbacks that record wakes and deliveries, with the test calling flush() itself. The window
 * state tests write real files in a temporary folder named after the process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/acl.h"
#include "shell/app_config.h"
#include "shell/asset_prefetch.h"
#include "shell/assets.h"
#include "shell/bridge_call.h"
#include "shell/event_hub.h"
#include "shell/opener_scope.h"
#include "shell/resize_edge.h"
#include "shell/tray.h"
#include "shell/tray_menu.h"
#include "shell/tray_pixmap.h"
#include "shell/window_state.h"

namespace zorv::shell {
namespace {

// A file that cannot be opened gives an empty string and no error here, so a wrong folder shows up
// only later, when the text is used.
std::string read_config(const std::string& name) {
  std::ifstream in(std::string(ZORV_CONFIG_DIR) + "/" + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds the configuration from the three files in the config folder. The overrides are JSON text
// laid over the deployment settings: keys named there replace the file's values and the others
// stay, as the redirect test below checks.
AppConfig shipped_config(const std::string& overrides = "") {
  return build_app_config(read_config("app.json"), read_config("capabilities/main.json"),
                          read_config("deployment.json"), overrides)
      .value();
}

TEST(AssetLookup, TriesPathThenHtmlThenIndexThenFallsBackToTheEntryDocument) {
  AssetTable table;
  for (const char* key : {"/index.html", "/about.html", "/docs/index.html", "/assets/app.js"})
    table.add(key, {"", "text/plain"});
  // For "/docs" the table has neither that key nor "/docs.html", so the lookup goes on to
  // "/docs/index.html". The query is cut off before matching; otherwise "/assets/app.js?v=2" would
  // end at the entry document.
  struct Case {
    const char* request;
    const char* served;
  } cases[] = {
      {"/assets/app.js", "/assets/app.js"}, {"/about", "/about.html"},
      {"/docs", "/docs/index.html"},        {"/docs/", "/docs/index.html"},
      {"/no/such/route", "/index.html"},    {"/", "/index.html"},
      {"index.html", "/index.html"},        {"/assets/app.js?v=2", "/assets/app.js"},
  };
  for (const auto& c : cases) EXPECT_EQ(table.resolve(c.request), c.served) << c.request;
}

TEST(AssetLookup, NothingToServeWithoutAnEntryDocument) {
  AssetTable table;
  // The table is not empty, so it is the absence of "/index.html" alone that leaves the fallback
  // with nothing to serve.
  table.add("/zorv.svg", {"", "image/svg+xml"});
  EXPECT_EQ(table.resolve("/missing"), std::nullopt);
}

// Brotli streams of 'console.log("page");' and 'body{}'.
constexpr char kScriptBrotli[] =
    "\x8f\x09\x80"
    "console.log(\"page\");"
    "\x03";
// The literal is split because a hex escape takes in every hex digit that follows it: written in
// one piece, the b of "body" would become part of the escape before it.
constexpr char kStyleBrotli[] =
    "\x8f\x02\x80"
    "body{}"
    "\x03";

TEST(AssetLookup, UnpackedAheadOnceThenFromTheTableAgain) {
  AssetTable table;
  // The length is passed as sizeof minus one because the array ends with a terminating zero that
  // does not belong to the stream.
  table.add("/assets/app.js", {{kScriptBrotli, sizeof kScriptBrotli - 1}, "text/javascript"});
  table.add("/assets/app.css", {{kStyleBrotli, sizeof kStyleBrotli - 1}, "text/css"});
  table.add("/broken.js", {"not brotli", "text/javascript"});
  AssetPrefetch prefetch(table);
  using Served = std::optional<std::pair<std::string, std::string>>;
  EXPECT_EQ(prefetch.take("/assets/app.js"), Served({"console.log(\"page\");", "text/javascript"}));
  EXPECT_EQ(prefetch.take("/assets/app.css"), Served({"body{}", "text/css"}));
  // Taken once: a reload unpacks through the table, which gives the same bytes.
  EXPECT_EQ(prefetch.take("/assets/app.js"), std::nullopt);
  EXPECT_EQ(table.load("/assets/app.js"), Served({"console.log(\"page\");", "text/javascript"}));
  // What cannot be unpacked is not offered; the table's own answer for it stands.
  EXPECT_EQ(prefetch.take("/broken.js"), std::nullopt);
  EXPECT_EQ(table.load("/broken.js"), std::nullopt);
  EXPECT_EQ(prefetch.take("/missing"), std::nullopt);
}

TEST(AssetLookup, MimeTypesOfThePageFiles) {
  EXPECT_EQ(mime_for_path("/index.html"), "text/html");
  EXPECT_EQ(mime_for_path("/assets/index-3f2a.js"), "text/javascript");
  EXPECT_EQ(mime_for_path("/assets/index-3f2a.css"), "text/css");
  EXPECT_EQ(mime_for_path("/zorv.svg"), "image/svg+xml");
}

TEST(CapabilityTables, GrantOnlyListedCommandsToTheMainWindowsEmbeddedPage) {
  const AppConfig config = shipped_config();
  // A call's origin is the window's label and whether the page is the embedded one. Both have to
  // fit before the command itself is looked at.
  const CallOrigin page{"main", true};
  EXPECT_TRUE(config.capabilities.allows(page, "plugin:window|set_title"));
  EXPECT_TRUE(config.capabilities.allows(page, "plugin:store|load"));
  EXPECT_TRUE(config.capabilities.allows(page, "plugin:event|listen"));
  // Grants are made for single commands, not for whole plugins: set_title of the same plugin is
  // allowed above, and this one is still refused.
  EXPECT_FALSE(config.capabilities.allows(page, "plugin:window|set_always_on_top"));
  EXPECT_FALSE(config.capabilities.allows(page, "plugin:window-state|save_window_state"));
  EXPECT_FALSE(config.capabilities.allows(page, "plugin:shell|execute"));
  // Another window, or a page from anywhere else, gets nothing.
  EXPECT_FALSE(config.capabilities.allows({"other", true}, "plugin:window|set_title"));
  EXPECT_FALSE(config.capabilities.allows({"main", false}, "plugin:window|set_title"));
  EXPECT_EQ(not_allowed_message("plugin:window|set_always_on_top"),
            "Command plugin:window|set_always_on_top not allowed by ACL");
}

TEST(CapabilityTables, SplitsPluginCommandNames) {
  std::string plugin, command;
  EXPECT_TRUE(split_plugin_command("plugin:global-shortcut|register", plugin, command));
  EXPECT_EQ(plugin, "global-shortcut");
  EXPECT_EQ(command, "register");
  // Both the "plugin:" prefix and the "|" are needed. The first name lacks the bar and the second
  // lacks the prefix, so neither can be split.
  EXPECT_FALSE(split_plugin_command("plugin:store", plugin, command));
  EXPECT_FALSE(split_plugin_command("get_secret", plugin, command));
}

TEST(OpenerScope, AllowsWebMailAndPhoneAddressesOnly) {
  const OpenerScope scope = shipped_config().opener_scope;
  // Schemes are compared exactly as written, so "HTTPS:" is refused although "https:" is allowed.
  // A line break at the end is enough to refuse an address that would otherwise pass.
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.com/keys", true}, {"http://example.com", true},
      {"mailto:help@example.com", true},  {"tel:+123", true},
      {"file:///etc/passwd", false},      {"javascript:alert(1)", false},
      {"ftp://example.com", false},       {"https://a.example\n", false},
      {"HTTPS://example.com", false},
  };
  for (const auto& c : cases) EXPECT_EQ(scope.allows(c.url), c.allowed) << c.url;
}

TEST(Configuration, WindowAndPolicyFromTheShippedFiles) {
  const AppConfig config = shipped_config();
  EXPECT_EQ(config.product_name, "Zorv AI");
  EXPECT_EQ(config.version, "0.1.35");
  EXPECT_EQ(config.identifier, "com.zorv.ai");
  EXPECT_EQ(config.window.label, "main");
  EXPECT_EQ(config.window.title, "Zorv AI");
  EXPECT_EQ(config.window.width, 400);
  EXPECT_EQ(config.window.height, 500);
  EXPECT_FALSE(config.window.decorations);
  EXPECT_TRUE(config.window.transparent);
  EXPECT_TRUE(config.window.always_on_top);
  EXPECT_FALSE(config.window.skip_taskbar);
  EXPECT_FALSE(config.window.zoom_hotkeys);

  // The policy is checked at its start, at its end and in the middle, so the order of these
  // directives is part of what the test fixes. A change to the config files has to be followed
  // here.
  const std::string csp = build_csp(config.csp_directives, config.deployment);
  EXPECT_TRUE(csp.starts_with("default-src 'self'; script-src 'self' 'unsafe-inline'; "));
  EXPECT_TRUE(csp.ends_with("font-src 'self' data:; frame-src 'none'; object-src 'none'; base-uri 'self'"));
  // The backend appears twice, as https and as wss, because a web socket needs a source of its
  // own. The semicolon at the end of the expected text closes the directive, so another host added
  // after the last one would also fail the check.
  EXPECT_NE(csp.find("connect-src 'self' ipc: http://ipc.localhost https://zorv-backend.supabase.co "
                     "wss://zorv-backend.supabase.co https://api.deepseek.com https://api.siliconflow.cn "
                     "https://generativelanguage.googleapis.com https://api.groq.com https://api.openai.com;"),
            std::string::npos)
      << csp;
}

TEST(Configuration, SettingsFileRedirectsPeersAndThePolicyFollows) {
  const AppConfig config =
      shipped_config(R"({"backendUrl": "http://127.0.0.1:4100", "providers": {"openai": "http://127.0.0.1:4200/v1"}})");
  EXPECT_EQ(config.deployment["providers"]["openai"], "http://127.0.0.1:4200/v1");
  EXPECT_EQ(config.deployment["providers"]["groq"], "https://api.groq.com");  // untouched keys stay
  const std::string connect = build_connect_src(config.deployment);
  // The socket address follows the scheme of the backend address: http gives ws, just as https
  // gives wss with the shipped settings.
  EXPECT_NE(connect.find("http://127.0.0.1:4100 ws://127.0.0.1:4100"), std::string::npos) << connect;
  EXPECT_NE(connect.find("http://127.0.0.1:4200"), std::string::npos) << connect;
  // The redirected provider must replace the earlier host in the policy, not merely be added next
  // to it.
  EXPECT_EQ(connect.find("api.openai.com"), std::string::npos) << connect;
}

TEST(Configuration, OriginOfAnAddress) {
  // The origin keeps scheme, host and port and drops the path. Text that is no address gives an
  // empty string, not an error.
  EXPECT_EQ(url_origin("https://api.example.com/v1/chat"), "https://api.example.com");
  EXPECT_EQ(url_origin("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
  EXPECT_EQ(url_origin("not a url"), "");
}

TEST(TrayMenu, EnglishOnlyForExactlyEn) {
  struct Case {
    const char* lang;
    const char* show;
    const char* quit;
  } cases[] = {{"en", "Show Zorv", "Quit"},
               {"zh", "显示 Zorv", "退出"},
               {"EN", "显示 Zorv", "退出"},
               {"en-US", "显示 Zorv", "退出"},
               {"", "显示 Zorv", "退出"}};
  for (const auto& c : cases) {
    const auto items = tray_menu_items(c.lang);
    // Ends the test on a wrong count, since the lines below index both items directly.
    ASSERT_EQ(items.size(), 2u);
    // The ids are the same in every language because the tray controller acts on the id of a
    // chosen item; only the texts are translated.
    EXPECT_EQ(items[0].id, "show");
    EXPECT_EQ(items[0].text, c.show) << c.lang;
    EXPECT_EQ(items[1].id, "quit");
    EXPECT_EQ(items[1].text, c.quit) << c.lang;
  }
}

// Stands in for a tray icon. It does not own the list behind menus: the factory points it at its
// own list when creating the icon, so set_menu needs a factory that is still alive.
struct FakeTray : TrayIcon {
  std::vector<std::vector<TrayMenuItem>>* menus;
  std::optional<std::string> failure;
  bool shown = false;
  Result<void> set_menu(const std::vector<TrayMenuItem>& items) override {
    // A failing call returns before anything is recorded, so the last entry in menus remains the
    // last menu that was accepted.
    if (failure) return zorv::fail(*failure);
    menus->push_back(items);
    return {};
  }
  bool is_shown() const override { return shown; }
};

// Hands out one fake icon per call and keeps the callbacks it was given, so that a test can play
// the desktop's part by calling on_menu and on_event directly. The first menu and the later
// replacements end up in the same list.
struct FakeTrayFactory : TrayIconFactory {
  std::vector<std::vector<TrayMenuItem>> menus;
  std::string tooltip;
  std::function<void(const std::string&)> on_menu;
  std::function<void(const TrayEvent&)> on_event;
  FakeTray* tray = nullptr;
  std::optional<std::string> failure;  // refuse to create the icon
  Result<std::unique_ptr<TrayIcon>> create(const std::string&, const std::string& tip, const std::string&,
                                           const std::vector<TrayMenuItem>& menu,
                                           std::function<void(const std::string&)> m,
                                           std::function<void(const TrayEvent&)> e) override {
    // Refuses before touching any field, so a failed setup leaves no menu and no callbacks behind.
    if (failure) return zorv::fail(*failure);
    tooltip = tip;
    menus.push_back(menu);
    on_menu = std::move(m);
    on_event = std::move(e);
    auto t = std::make_unique<FakeTray>();
    t->menus = &menus;
    // The raw pointer is taken before ownership passes to the caller. It is valid only while the
    // caller keeps the icon.
    tray = t.get();
    return std::unique_ptr<TrayIcon>(std::move(t));
  }
};

TEST(Tray, StartsChineseFollowsThePageAndKeepsItsTooltip) {
  int shown = 0;
  std::optional<int> quit_code;
  // The controller gets its two effects as functions, one to show the window and one to quit with
  // a code, so the test can count and inspect them.
  TrayController tray({[&] { ++shown; }, [&](int code) { quit_code = code; }});
  EXPECT_TRUE(tray.set_language("en").ok());  // no icon yet: nothing happens, no error

  FakeTrayFactory factory;
  factory.failure = "no tray library";
  EXPECT_EQ(tray.setup(factory, "/tmp/icon.png").error(), "no tray library");
  factory.failure.reset();
  // A failed setup does not use up the controller: the same object can be set up again once the
  // factory works.
  ASSERT_TRUE(tray.setup(factory, "/tmp/icon.png").ok());
  EXPECT_EQ(factory.tooltip, "Zorv AI");
  // The menu starts in Chinese although "en" was asked for earlier. A language set before the icon
  // exists is not remembered, so the page has to send it again after setup.
  EXPECT_EQ(factory.menus.back()[0].text, "显示 Zorv");
  EXPECT_TRUE(tray.set_language("en").ok());
  EXPECT_EQ(factory.menus.back()[1].text, "Quit");

  factory.tray->failure = "menu library failed";
  EXPECT_EQ(tray.set_language("zh").error(), "menu library failed");
  EXPECT_EQ(factory.menus.back()[1].text, "Quit");  // the previous menu stays

  // Only the release of a left click shows the window.
  using K = TrayEvent::Kind;
  factory.on_event({K::Click, TrayButton::Left, TrayButtonState::Pressed});
  factory.on_event({K::Click, TrayButton::Right, TrayButtonState::Released});
  factory.on_event({K::DoubleClick, TrayButton::Left, TrayButtonState::Released});
  factory.on_event({K::Enter, TrayButton::Left, TrayButtonState::Released});
  EXPECT_EQ(shown, 0);
  // Kind, button and state must all match. Each of the four events above differs from this one in
  // exactly one of them and is ignored.
  factory.on_event({K::Click, TrayButton::Left, TrayButtonState::Released});
  EXPECT_EQ(shown, 1);

  factory.on_menu("show");
  EXPECT_EQ(shown, 2);
  // An unknown id neither shows the window nor quits.
  factory.on_menu("other");
  EXPECT_FALSE(quit_code);
  factory.on_menu("quit");
  EXPECT_EQ(quit_code, 0);
}

TEST(TrayPixmap, RgbaRowsBecomeArgbWithoutTheRowPadding) {
  // Two rows of two pixels, each row padded to 12 bytes as image libraries do.
  const std::uint8_t rgba[] = {1, 2,  3,  4,  5,  6,  7,  8,  0xEE, 0xEE, 0xEE, 0xEE,
                               9, 10, 11, 12, 13, 14, 15, 16, 0xEE, 0xEE, 0xEE, 0xEE};
  // Each pixel moves its fourth byte to the front: 1, 2, 3, 4 becomes 4, 1, 2, 3. The second row
  // is read from byte 12, the row length passed below, and not from byte 8, or the 0xEE padding
  // would turn up in the result.
  const std::vector<std::uint8_t> argb = {4, 1, 2, 3, 8, 5, 6, 7, 12, 9, 10, 11, 16, 13, 14, 15};
  EXPECT_EQ(rgba_to_argb(rgba, 2, 2, 12), argb);
}

TEST(ResizeBorder, EdgesAndCornersOfA400By500Window) {
  using E = ResizeEdge;
  // The border is 5 pixels wide: x from 0 to 4 is West and from 395 to 399 is East, so 5 is
  // already inside. Within the border a corner reaches 16 pixels along the edge: at y = 1, x = 15
  // is still NorthWest and 16 is North. On the right side y = 484, which is 500 - 16, begins the
  // SouthEast corner. Points outside the window, such as x = -1 or x = 400, have no edge.
  struct Case {
    int x, y;
    std::optional<ResizeEdge> edge;
  } cases[] = {
      {200, 250, std::nullopt}, {5, 250, std::nullopt}, {200, 494, std::nullopt},  // inside, just past the border
      {0, 0, E::NorthWest},     {399, 0, E::NorthEast}, {0, 499, E::SouthWest},   {399, 499, E::SouthEast},
      {200, 0, E::North},       {200, 499, E::South},   {0, 250, E::West},        {399, 250, E::East},
      {4, 250, E::West},        {395, 250, E::East},                            // the border's last pixel
      {15, 1, E::NorthWest},    {16, 1, E::North},      {1, 15, E::NorthWest},  // corners reach along the edge
      {398, 484, E::SouthEast}, {398, 483, E::East},    {-1, 0, std::nullopt},    {400, 250, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(resize_edge_at(c.x, c.y, 400, 500), c.edge) << c.x << "," << c.y;
}

TEST(WindowState, RoundTripKeepsOtherWindowsAndRejectsDamagedEntries) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const auto dir = std::filesystem::temp_directory_path() / ("zorv-ws-" + std::to_string(::getpid()));
  const auto file = dir / ".window-state.json";
  std::filesystem::remove_all(dir);
  EXPECT_EQ(load_window_state(file, "main"), std::nullopt);

  // The folder was just removed, so this save also has to create it. The values are width, height,
  // x, y and maximized, in that order.
  ASSERT_TRUE(save_window_state(file, "other", {10, 10, 1, 1, false}));
  ASSERT_TRUE(save_window_state(file, "main", {640, 480, 100, 50, true}));
  const auto main = load_window_state(file, "main");
  ASSERT_TRUE(main);
  EXPECT_EQ(main->width, 640);
  EXPECT_EQ(main->height, 480);
  EXPECT_EQ(main->x, 100);
  EXPECT_EQ(main->y, 50);
  EXPECT_TRUE(main->maximized);
  // The entry for "other" was written first, so finding it now shows that saving "main" merged
  // into the file and did not replace it.
  EXPECT_TRUE(load_window_state(file, "other"));

  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the next line reads it.
  std::ofstream(file) << R"({"main": {"width": "wide", "height": 10, "x": 0, "y": 0}})";
  EXPECT_EQ(load_window_state(file, "main"), std::nullopt);
  std::ofstream(file) << "not json";
  EXPECT_EQ(load_window_state(file, "main"), std::nullopt);
  std::filesystem::remove_all(dir);
}

// Found by the window-state fuzzer: a "maximized" of another type threw out of the start-up.
TEST(WindowState, MaximizedOfAnotherTypeCountsAsAbsent) {
  const auto dir = std::filesystem::temp_directory_path() / ("zorv-ws-max-" + std::to_string(::getpid()));
  const auto file = dir / ".window-state.json";
  std::filesystem::create_directories(dir);
  for (const char* maximized : {"0", "1", "\"true\"", "null", "[true]"}) {
    std::ofstream(file) << R"({"main":{"width":640,"height":480,"x":1,"y":2,"maximized":)" << maximized << "}}";
    const auto loaded = load_window_state(file, "main");
    ASSERT_TRUE(loaded) << maximized;
    EXPECT_EQ(loaded->width, 640);
    // Only the JSON value true counts. Neither 1 nor "true" is converted, and the rest of the
    // entry stays usable with its width and height.
    EXPECT_FALSE(loaded->maximized) << maximized;
    // Saving has to cope with the odd entry too, because the file it merges into still holds it.
    EXPECT_TRUE(save_window_state(file, "main", {400, 500, 0, 0, true})) << maximized;
  }
  std::filesystem::remove_all(dir);
}

// The file is read back at every start: whatever it holds must never end the program.
TEST(WindowState, ValuesOfTheWrongTypeCountAsAbsent) {
  const auto dir = std::filesystem::temp_directory_path() / ("zorv-ws-types-" + std::to_string(::getpid()));
  const auto file = dir / ".window-state.json";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string geometry = R"("width": 640, "height": 480, "x": 10, "y": 20)";
  // The 100000 levels sit under "other" in the last case, yet "main" is not usable either: nesting
  // this deep makes the whole file count as unreadable, not just the entry that holds it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // A wrong type in maximized only turns the flag off, while a wrong type in the geometry drops
  // the entry. A fraction such as 640.5 and a number too large, such as 99999999999, count as
  // wrong types for a width.
  struct Case {
    std::string text;
    std::optional<bool> maximized;  // nullopt: no usable entry
  } cases[] = {
      {"{\"main\": {" + geometry + R"(, "maximized": 1}})", false},
      {"{\"main\": {" + geometry + R"(, "maximized": "true"}})", false},
      {"{\"main\": {" + geometry + R"(, "maximized": null}})", false},
      {"{\"main\": {" + geometry + R"(, "maximized": true}})", true},
      {R"({"main": {"width": 640.5, "height": 480, "x": 0, "y": 0}})", std::nullopt},
      {R"({"main": {"width": 99999999999, "height": 480, "x": 0, "y": 0}})", std::nullopt},
      {R"({"main": {"width": 640, "height": 480, "x": [0], "y": 0}})", std::nullopt},
      {R"({"main": [640, 480, 0, 0]})", std::nullopt},
      {R"({"main": "maximized"})", std::nullopt},
      {R"([{"main": {"width": 640, "height": 480, "x": 0, "y": 0}}])", std::nullopt},
      {"{\"other\": " + deep + ", \"main\": {" + geometry + "}}", std::nullopt},
  };
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::trunc) << c.text;
    const auto loaded = load_window_state(file, "main");
    // Compares only whether an entry was found. The text is cut to 80 characters because one of
    // the cases is over 200000 long.
    ASSERT_EQ(loaded.has_value(), c.maximized.has_value()) << c.text.substr(0, 80);
    if (loaded) EXPECT_EQ(loaded->maximized, *c.maximized) << c.text;
    // Saving over a damaged file works and leaves a file the next start reads.
    ASSERT_TRUE(save_window_state(file, "main", {300, 200, 5, 6, false})) << c.text.substr(0, 80);
    const auto saved = load_window_state(file, "main");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 300);
    // No file with the ".tmp" suffix may be left next to the state file after a successful save.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  }
  std::filesystem::remove_all(dir);
}

// Keeps the results in the order they were sent, so a test can see both what was answered and how
// many times.
struct RecordingReply : Reply {
  std::vector<CommandResult> sent;
  void send(const CommandResult& result) override { sent.push_back(result); }
};

TEST(BridgeCall, ReadsTheCallAndRefusesWhatIsNestedTooDeep) {
  // The call object and its args object are two levels themselves. With 254 brackets the total is
  // 256 and the call is accepted; with 255 it is 257 and refused.
  const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  struct Case {
    std::string text;
    std::string error;  // empty: accepted
  } cases[] = {
      {R"({"cmd":"get_secret","args":{"name":"groq"}})", ""},
      {R"({"cmd":"session_list"})", ""},
      // Brackets inside strings are text, not nesting.
      {R"({"cmd":"x","args":{"v":")" + std::string(1000, '[') + R"("}})", ""},
      {R"({"cmd":"x","args":{"v":"\"[[[["}})", ""},
      {R"({"cmd":"plugin:event|emit","args":{"event":"e","payload":)" + nested(254) + "}}", ""},
      {R"({"cmd":"plugin:event|emit","args":{"event":"e","payload":)" + nested(255) + "}}",
       "malformed call: nested deeper than 256 levels"},
      {R"({"cmd":"plugin:store|set","args":{"rid":1,"key":"k","value":)" + nested(100000) + "}}",
       "malformed call: nested deeper than 256 levels"},
      {R"({"cmd":"get_secret","args":)" + nested(1000000) + "}", "malformed call: nested deeper than 256 levels"},
      {R"({"cmd":5})", "malformed call"},
      {R"(["get_secret"])", "malformed call"},
      {"not json", "malformed call"},
  };
  for (const Case& c : cases) {
    const auto call = parse_page_call(c.text);
    EXPECT_EQ(call.ok() ? "" : call.error(), c.error) << c.text.substr(0, 60);
  }
  const auto call = parse_page_call(R"({"cmd":"session_list"})");
  ASSERT_TRUE(call);
  EXPECT_EQ(call.value().name, "session_list");
  // A call without "args" gets an empty object, not null.
  EXPECT_EQ(call.value().args, nlohmann::json::object());
}

TEST(BridgeCall, AnExceptionFromACommandBecomesItsErrorReply) {
  auto reply = std::make_shared<RecordingReply>();
  // Calling at() on a number throws an exception of the JSON library, and its message becomes the
  // error reply. The thrown 42 in the next call carries no message, so a fixed text is sent. The
  // third body answers for itself and run_guarded adds nothing, which the count of three confirms.
  run_guarded(reply, [] { nlohmann::json(5).at("width"); });
  run_guarded(reply, [] { throw 42; });
  run_guarded(reply, [&] { reply->send(CommandResult(1)); });
  ASSERT_EQ(reply->sent.size(), 3u);
  EXPECT_FALSE(reply->sent[0].ok());
  EXPECT_NE(reply->sent[0].error().find("cannot use at() with number"), std::string::npos) << reply->sent[0].error();
  EXPECT_EQ(reply->sent[1].error(), "the command failed unexpectedly");
  EXPECT_TRUE(reply->sent[2].ok());
}

TEST(EventHub, BatchesQueuedEventsInOrderAndOnlyForListenedNames) {
  int wakes = 0;
  std::vector<nlohmann::json> batches;
  // The delivered text is kept as well as the parsed form, because parsing would hide a change of
  // spelling or key order.
  std::string last_text;
  // Counts only wakes without delay. A wake delivers nothing by itself here; the queue is handed
  // over when the test calls flush().
  EventHub hub([&](int delay_ms) { wakes += delay_ms == 0; },
               [&](const std::string& b) {
                 last_text = b;
                 batches.push_back(nlohmann::json::parse(b));
               });
  hub.emit("audio:level", {{"rms", 1}});  // nobody listens yet: dropped
  const long id = hub.add_listener("audio:level");
  hub.add_listener("audio:segment");
  for (int i = 0; i < 100; ++i) hub.emit("audio:level", {{"rms", i}});
  hub.emit("audio:segment", {{"segId", 1}});
  hub.send_channel(7, "pressed");
  EXPECT_EQ(wakes, 1);  // one wake for the whole burst
  hub.flush();
  ASSERT_EQ(batches.size(), 1u);
  // 100 levels, one segment and one channel message make 102 entries. Channel messages share the
  // queue with events, so the order across both kinds is kept.
  ASSERT_EQ(batches[0].size(), 102u);
  EXPECT_EQ(batches[0][0]["payload"]["rms"], 0);
  EXPECT_EQ(batches[0][99]["payload"]["rms"], 99);
  EXPECT_EQ(batches[0][100]["event"], "audio:segment");
  EXPECT_EQ(batches[0][101]["channel"], 7);

  // A payload written as text keeps its exact spelling.
  hub.emit_json("audio:level", R"({"source":"remote","rms":0.0})");
  hub.flush();
  ASSERT_EQ(batches.size(), 2u);
  // "source" stands before "rms" as it was sent. Parsing the payload and writing it out again with
  // this library's default objects would sort the keys.
  EXPECT_EQ(last_text, R"([{"event":"audio:level","payload":{"source":"remote","rms":0.0}}])");
  hub.remove_listener("audio:level", id);
  hub.emit("audio:level", {{"rms", 5}});
  hub.flush();
  EXPECT_EQ(batches.size(), 2u);  // nothing queued, nothing delivered

  // A reload forgets the old page's listeners and anything still queued for it.
  hub.emit("audio:segment", {{"segId", 2}});
  hub.forget_page();
  EXPECT_FALSE(hub.has_listeners("audio:segment"));
  hub.flush();
  EXPECT_EQ(batches.size(), 2u);
}

TEST(EventHub, CoalescedReadingsWaitForTheNextDeliveryOrTheirDelay) {
  // Holds the delay of each wake that was asked for, so the list shows both how many there were
  // and how urgent they were.
  std::vector<int> wakes;
  std::vector<std::vector<std::string>> batches;  // event names per delivery
  EventHub hub([&](int delay_ms) { wakes.push_back(delay_ms); },
               [&](const std::string& b) {
                 std::vector<std::string> names;
                 for (const auto& entry : nlohmann::json::parse(b)) names.push_back(entry["event"]);
                 batches.push_back(names);
               });
  hub.add_listener("audio:level");
  hub.add_listener("audio:segment");

  // Levels of both sources: one late wake for the two.
  hub.emit_json_coalesced("audio:level", R"({"source":"remote","rms":0.0})");
  hub.emit_json_coalesced("audio:level", R"({"source":"self","rms":0.0})");
  EXPECT_EQ(wakes, (std::vector<int>{EventHub::kCoalesceMs}));
  hub.flush();
  EXPECT_EQ(batches.back(), (std::vector<std::string>{"audio:level", "audio:level"}));

  // A level queued before a segment goes with the segment, at once, in the order sent.
  hub.emit_json_coalesced("audio:level", R"({"source":"remote","rms":0.5})");
  hub.emit_json("audio:segment", R"({"segId":1})");
  hub.emit_json_coalesced("audio:level", R"({"source":"self","rms":0.5})");  // a wake is due already
  // The first flush emptied the queue, so the next level asks for a late wake again. The segment
  // cannot wait for that and asks for one with delay 0. The level after it asks for none, since
  // the immediate wake will carry it along.
  EXPECT_EQ(wakes, (std::vector<int>{EventHub::kCoalesceMs, EventHub::kCoalesceMs, 0}));
  hub.flush();
  EXPECT_EQ(batches.back(), (std::vector<std::string>{"audio:level", "audio:segment", "audio:level"}));

  // The late wake of the first level of that delivery finds nothing left to deliver.
  hub.flush();
  // An empty queue makes no delivery at all, so a wake that comes too late is harmless.
  EXPECT_EQ(batches.size(), 2u);
  // Nobody listens: nothing queued, no wake.
  hub.emit_json_coalesced("audio:speech_start", R"({"ts":1})");
  EXPECT_EQ(wakes.size(), 3u);
}

}  // namespace
}  // namespace zorv::shell
