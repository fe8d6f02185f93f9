#include "platform/linux/appindicator_tray.h"

#include "common/atomic_file.h"
#include "platform/accelerator.h"
#include "platform/linux/x11_keyboard_map.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <system_error>

namespace vantorix::platform::linux {

namespace {

namespace fs = std::filesystem;

// The accelerator's key and modifiers as GTK shows them beside a label; false when it has none
// GTK can show.
bool gtk_accelerator(const std::string& text, guint& key, GdkModifierType& modifiers) {
  std::string normalised = text;
  // The tray's fixed rows name Command for either platform; here that is Super, as everywhere.
  if (auto at = normalised.find("CmdOrCtrl"); at != std::string::npos) normalised.replace(at, 9, "Super");
  auto parsed = parse_accelerator(normalised);
  if (!parsed) return false;
  auto keysym = keysym_of(parsed->key);
  if (!keysym) return false;
  key = *keysym;
  int mask = 0;
  if (parsed->has(Modifier::Shift)) mask |= GDK_SHIFT_MASK;
  if (parsed->has(Modifier::Control)) mask |= GDK_CONTROL_MASK;
  if (parsed->has(Modifier::Alt)) mask |= GDK_MOD1_MASK;
  if (parsed->has(Modifier::Super)) mask |= GDK_SUPER_MASK;
  modifiers = static_cast<GdkModifierType>(mask);
  return true;
}

}  // namespace

struct AppIndicatorTray::State {
  fs::path image_folder;
  std::string id;
  AppIndicator* indicator = nullptr;
  ClickHandler on_click;

  GtkWidget* build(const TrayMenu& menu) {
    GtkWidget* shell = gtk_menu_new();
    for (const auto& row : menu) {
      GtkWidget* item = nullptr;
      if (row.kind == TrayMenuRow::Kind::Separator) {
        item = gtk_separator_menu_item_new();
      } else {
        item = gtk_menu_item_new_with_label(row.label.c_str());
        gtk_widget_set_sensitive(item, row.enabled ? TRUE : FALSE);
        guint key = 0;
        GdkModifierType modifiers{};
        if (row.accelerator && gtk_accelerator(*row.accelerator, key, modifiers)) {
          gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), key, modifiers);
        }
        if (row.kind == TrayMenuRow::Kind::Submenu) {
          gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), build(row.rows));
        } else {
          // The id lives as long as the item: the widget owns its copy.
          g_object_set_data_full(G_OBJECT(item), "vantorix-id", g_strdup(row.id.c_str()), g_free);
          g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* activated, gpointer self) {
                             auto* state = static_cast<State*>(self);
                             const char* id =
                                 static_cast<const char*>(g_object_get_data(G_OBJECT(activated), "vantorix-id"));
                             if (id != nullptr && state->on_click) state->on_click(id);
                           }),
                           this);
        }
      }
      gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
    }
    gtk_widget_show_all(shell);
    return shell;
  }
};

AppIndicatorTray::AppIndicatorTray(fs::path image_folder) : state_(std::make_unique<State>()) {
  state_->image_folder = std::move(image_folder);
}

AppIndicatorTray::~AppIndicatorTray() {
  if (state_->indicator != nullptr) g_object_unref(state_->indicator);
}

common::Result<void> AppIndicatorTray::create_icon(const TrayIconLook& look, const TrayMenu& menu,
                                                   ClickHandler on_click) {
  if (state_->indicator != nullptr) return common::AppError::message("The tray icon " + look.id + " exists");
  std::error_code error;
  fs::create_directories(state_->image_folder, error);
  if (error) return common::AppError::file(state_->image_folder.string() + ": " + error.message());
  const std::string icon_name = look.id + "-tray";
  const fs::path image = state_->image_folder / (icon_name + ".png");
  auto written =
      common::write_file_atomic(image, std::span(reinterpret_cast<const std::byte*>(look.png.data()), look.png.size()));
  if (!written) return written;

  state_->id = look.id;
  state_->on_click = std::move(on_click);
  state_->indicator = app_indicator_new(look.id.c_str(), icon_name.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  app_indicator_set_icon_theme_path(state_->indicator, state_->image_folder.c_str());
  app_indicator_set_icon_full(state_->indicator, icon_name.c_str(), look.tooltip.c_str());
  app_indicator_set_title(state_->indicator, look.tooltip.c_str());
  app_indicator_set_menu(state_->indicator, GTK_MENU(state_->build(menu)));
  app_indicator_set_status(state_->indicator, APP_INDICATOR_STATUS_ACTIVE);
  return {};
}

common::Result<void> AppIndicatorTray::set_menu(const std::string& id, const TrayMenu& menu) {
  if (state_->indicator == nullptr || id != state_->id) return common::AppError::message("There is no tray icon " + id);
  app_indicator_set_menu(state_->indicator, GTK_MENU(state_->build(menu)));
  return {};
}

}  // namespace vantorix::platform::linux
