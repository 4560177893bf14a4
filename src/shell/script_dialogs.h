#pragma once
// The page's alert, confirm, prompt and leave-page questions, asked with dialogs of our own:
// modal over the main window and titled like it, in the page's language. The web view's built-in
// dialogs would be titled with the page's address.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace zorv::shell {

// `language` answers the page's interface language ("en" for English, Chinese otherwise).
void answer_script_dialogs(WebKitWebView* view, GtkWindow* parent, std::function<std::string()> language);

}  // namespace zorv::shell
