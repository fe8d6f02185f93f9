/*
 * Shows native GTK file panels and gives their answer to a caller blocked on another thread. Each
 * public method fills a Panel with its options and passes it to run_panel(), which sends it to the
 * main loop and waits on a future. show_panel() builds and shows the dialog and returns at once;
 * on_response() later fulfils the promise and frees both panel and dialog. The mutex is held
 * through the whole wait, so a second request is not shown until the first is answered.
 */
#include "platform/linux/gtk_file_dialogs.h"

#include <gtk/gtk.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantorix::platform::linux {

namespace {

// One panel's request, shared by the waiting caller and the main loop.
struct Panel {
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  std::string title;
  std::string accept_label;
  std::filesystem::path start_folder;
  std::string proposed_name;
  std::vector<FileFilter> filters;
  std::promise<DialogAnswer> answer;
};

// Changes ASCII letters only, whatever the locale: "m4v" becomes "M4V", and other bytes stay as
// they are.
std::string upper_case(std::string text) {
  for (char& character : text) {
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  }
  return text;
}

// GTK gives no filename for a place without a local path, such as a network share. The answer then
// has an empty path and a reason that names the URI if there is one.
DialogAnswer chosen(GtkFileChooser* chooser) {
  gchar* filename = gtk_file_chooser_get_filename(chooser);
  if (filename != nullptr) {
    std::filesystem::path path(filename);
    g_free(filename);
    return ChosenLocation{std::move(path), {}};
  }
  gchar* uri = gtk_file_chooser_get_uri(chooser);
  std::string reason = std::string(uri != nullptr ? uri : "The chosen place") + " is not a folder on this computer";
  g_free(uri);
  return ChosenLocation{{}, std::move(reason)};
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Takes over the panel that show_panel() left with the signal; it is freed when this function
  // returns.
  std::unique_ptr<Panel> panel(static_cast<Panel*>(data));
  DialogAnswer answer;
  // Any other response, such as Cancel or closing the window, sends the default-constructed
  // answer, so the caller is always released from its wait.
  if (response == GTK_RESPONSE_ACCEPT) answer = chosen(GTK_FILE_CHOOSER(dialog));
  panel->answer.set_value(std::move(answer));
  // Drops the reference that show_panel() got from gtk_file_chooser_native_new; until now it kept
  // the dialog alive.
  g_object_unref(dialog);
}

gboolean show_panel(gpointer data) {
  // Only borrowed here: the panel must outlive this function, because the response arrives later.
  auto* panel = static_cast<Panel*>(data);
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(panel->title.c_str(), nullptr, panel->action, panel->accept_label.c_str(), "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  if (!panel->start_folder.empty()) gtk_file_chooser_set_current_folder(chooser, panel->start_folder.c_str());
  if (panel->action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    // GTK asks before an existing file is chosen, so the question is settled before the path is
    // returned.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (!panel->proposed_name.empty()) gtk_file_chooser_set_current_name(chooser, panel->proposed_name.c_str());
  }
  for (const auto& filter : panel->filters) {
    GtkFileFilter* entry = gtk_file_filter_new();
    gtk_file_filter_set_name(entry, filter.title.c_str());
    for (const auto& extension : filter.extensions) {
      // Patterns match case for case; a camera's CLIP.MOV must show as well as clip.mov.
      for (const std::string& form : {extension, upper_case(extension)}) {
        const std::string pattern = "*." + form;
        gtk_file_filter_add_pattern(entry, pattern.c_str());
      }
    }
    gtk_file_chooser_add_filter(chooser, entry);  // takes the floating reference
  }
  // Connected before the dialog is shown, so that no response can be missed.
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), panel);  // which frees the panel
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  return G_SOURCE_REMOVE;
}

common::Result<DialogAnswer> run_panel(std::unique_ptr<Panel> panel, std::mutex& one_at_a_time) {
  std::lock_guard turn(one_at_a_time);
  // Taken before the panel is handed over, since on_response() destroys it. The future keeps the
  // shared state alive after that.
  auto answer = panel->answer.get_future();
  g_main_context_invoke(nullptr, show_panel, panel.release());
  // No time-out: the user may take as long as they like.
  return answer.get();
}

}  // namespace

common::Result<DialogAnswer> GtkFileDialogs::choose_folder(const FolderDialogOptions& options) {
  auto panel = std::make_unique<Panel>();
  panel->action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
  panel->title = options.title;
  panel->accept_label = "_Choose";
  panel->start_folder = options.start_folder;
  return run_panel(std::move(panel), mutex_);
}

common::Result<DialogAnswer> GtkFileDialogs::choose_save_location(const SaveDialogOptions& options) {
  auto panel = std::make_unique<Panel>();
  panel->action = GTK_FILE_CHOOSER_ACTION_SAVE;
  panel->title = "Save";
  panel->accept_label = "_Save";
  panel->start_folder = options.start_folder;
  panel->proposed_name = options.proposed_name;
  panel->filters = options.filters;
  return run_panel(std::move(panel), mutex_);
}

common::Result<DialogAnswer> GtkFileDialogs::choose_file(const OpenDialogOptions& options) {
  auto panel = std::make_unique<Panel>();
  panel->action = GTK_FILE_CHOOSER_ACTION_OPEN;
  panel->title = options.title.empty() ? "Open" : options.title;
  panel->accept_label = "_Open";
  panel->start_folder = options.start_folder;
  panel->filters = options.filters;
  return run_panel(std::move(panel), mutex_);
}

}  // namespace vantorix::platform::linux
