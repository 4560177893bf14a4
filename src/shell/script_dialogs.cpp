#include "shell/script_dialogs.h"

namespace zorv::shell {
namespace {

struct Asker {
  GtkWindow* parent;
  std::function<std::string()> language;
};

// One open question: the page's script waits until the dialog answers.
struct Question {
  WebKitScriptDialog* script;
  GtkWidget* entry;  // prompts only
};

void on_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* question = static_cast<Question*>(data);
  const bool accepted = response == GTK_RESPONSE_ACCEPT;
  switch (webkit_script_dialog_get_dialog_type(question->script)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(question->script, accepted);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // A cancelled prompt answers null, as browsers do.
      if (accepted)
        webkit_script_dialog_prompt_set_text(question->script, gtk_entry_get_text(GTK_ENTRY(question->entry)));
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT: break;
  }
  webkit_script_dialog_close(question->script);
  webkit_script_dialog_unref(question->script);
  delete question;
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* script, gpointer data) {
  const auto* asker = static_cast<Asker*>(data);
  const bool english = asker->language() == "en";
  const auto type = webkit_script_dialog_get_dialog_type(script);
  const char* ok = english ? "OK" : "确定";
  const char* cancel = english ? "Cancel" : "取消";
  if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    ok = english ? "Leave" : "离开";
    cancel = english ? "Stay" : "留下";
  }

  const auto flags = GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
  const auto kind = type == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION;
  GtkWidget* dialog = gtk_message_dialog_new(asker->parent, flags, kind, GTK_BUTTONS_NONE, "%s",
                                             webkit_script_dialog_get_message(script));
  const char* title = gtk_window_get_title(asker->parent);
  gtk_window_set_title(GTK_WINDOW(dialog), title ? title : "");
  // The main window stays above other windows; its questions must be above it.
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT) gtk_dialog_add_button(GTK_DIALOG(dialog), cancel, GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), ok, GTK_RESPONSE_ACCEPT);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);

  auto* question = new Question{webkit_script_dialog_ref(script), nullptr};
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    question->entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(question->entry), webkit_script_dialog_prompt_get_default_text(script));
    gtk_entry_set_activates_default(GTK_ENTRY(question->entry), TRUE);
    gtk_box_pack_end(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))), question->entry, FALSE,
                     FALSE, 0);
  }
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), question);
  gtk_widget_show_all(dialog);
  return TRUE;
}

}  // namespace

void answer_script_dialogs(WebKitWebView* view, GtkWindow* parent, std::function<std::string()> language) {
  auto* asker = new Asker{parent, std::move(language)};
  g_signal_connect_data(
      view, "script-dialog", G_CALLBACK(on_script_dialog), asker,
      [](gpointer data, GClosure*) { delete static_cast<Asker*>(data); }, GConnectFlags(0));
}

}  // namespace zorv::shell
