// The desktop dialog, drawn with GTK 3.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "desktop_dialog.h"
#include "terminal_text.h"

namespace winuser {
namespace {

bool has_display() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// GTK is started once, on the first box, and only when a display is named;
// gtk_init_check fails, rather than ends the process, when it cannot be
// opened. GTK is kept from changing the process's locale, which the
// run-time's own formatting relies on.
bool desktop_ready() {
  static const bool ready = [] {
    if (!has_display()) return false;
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) == TRUE;
  }();
  return ready;
}

// GTK takes UTF-8 only: each line is made valid, and free of control and
// format characters, the same way as for the terminal; line ends kept.
std::string label_text(std::string_view text) {
  const std::vector<std::string_view> lines = box_lines(text);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += terminal_text(lines[i], Charset::utf8);
  }
  return out;
}

}  // namespace

bool show_desktop_dialog(const BoxContent& box) {
  if (!desktop_ready()) return false;
  const std::string title = label_text(box.title);
  const std::string button = label_text(box.button);
  const std::string text = label_text(box.text);

  GtkWidget* dialog = gtk_dialog_new_with_buttons(title.c_str(), nullptr, GTK_DIALOG_MODAL, button.c_str(),
                                                  GTK_RESPONSE_OK, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(row), 12);
  if (box.stop) {
    GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(icon, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
  }
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 72);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), row, TRUE, TRUE, 0);
  gtk_widget_show_all(dialog);

  // Returns on the button, Enter, Escape or the window's close alike.
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
  return true;
}

}  // namespace winuser
