#include "app/desktop/paint_veil.h"

#include <cstdio>
#include <utility>

namespace vantorix::app::desktop {

namespace {

// The script world in which the veil asks the page, apart from the page's own scripts.
constexpr const char* kVeilWorld = "vantorix-veil";

// Answers once the page has painted: a page that is on screen runs its animation frames after
// each painting, and the third comes only after the first frame was handed to the window.
constexpr const char* kPaintedScript = R"JS(
for (let frame = 0; frame < 3; frame += 1) await new Promise((done) => requestAnimationFrame(done));
return true;
)JS";

// How long a covered window waits for its page to paint before it shows as it is.
constexpr guint kPaintLimitMs = 2500;

bool is_composited(GtkWidget* window) { return gdk_screen_is_composited(gtk_widget_get_screen(window)) != FALSE; }

}  // namespace

PaintVeil::PaintVeil(GtkWidget* window, WebKitWebView* view, std::function<void()> redecorated)
    : window_(window), view_(view), redecorated_(std::move(redecorated)) {}

PaintVeil::~PaintVeil() {
  if (resting_shape_ != nullptr) cairo_region_destroy(resting_shape_);
  if (limit_ != 0) g_source_remove(limit_);
  if (wait_ != nullptr) {
    g_cancellable_cancel(wait_);
    g_object_unref(wait_);
  }
}

void PaintVeil::cover() {
  if (wait_ != nullptr) return;
  if (is_composited(window_)) {
    gtk_widget_set_opacity(window_, 0);
  } else {
    if (gtk_window_get_decorated(GTK_WINDOW(window_)) != FALSE) {
      gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
      redecorates_ = true;
    }
    // One pixel rather than none: a window with nothing left of it counts as covered, and its
    // view would stop drawing.
    const cairo_rectangle_int_t corner{0, 0, 1, 1};
    cairo_region_t* region = cairo_region_create_rectangle(&corner);
    gtk_widget_shape_combine_region(window_, region);
    cairo_region_destroy(region);
  }
  wait_ = g_cancellable_new();
  webkit_web_view_call_async_javascript_function(view_, kPaintedScript, -1, nullptr, kVeilWorld, nullptr, wait_,
                                                 on_painted, this);
  limit_ = g_timeout_add(
      kPaintLimitMs,
      +[](gpointer self) -> gboolean {
        auto* veil = static_cast<PaintVeil*>(self);
        veil->limit_ = 0;
        std::fprintf(stderr, "[desktop] a page painted nothing in time; showing its window as it is\n");
        veil->lift();
        return G_SOURCE_REMOVE;
      },
      this);
}

void PaintVeil::lift() {
  if (wait_ == nullptr) return;
  if (limit_ != 0) {
    g_source_remove(limit_);
    limit_ = 0;
  }
  g_cancellable_cancel(wait_);
  g_object_unref(wait_);
  wait_ = nullptr;
  gtk_widget_set_opacity(window_, 1);
  gtk_widget_shape_combine_region(window_, resting_shape_);
  if (redecorates_) {
    redecorates_ = false;
    gtk_window_set_decorated(GTK_WINDOW(window_), TRUE);
    if (redecorated_) redecorated_();
  }
}

void PaintVeil::set_resting_shape(const cairo_region_t* shape) {
  if (resting_shape_ != nullptr) cairo_region_destroy(resting_shape_);
  resting_shape_ = shape == nullptr ? nullptr : cairo_region_copy(shape);
  if (wait_ == nullptr) gtk_widget_shape_combine_region(window_, resting_shape_);
}

void PaintVeil::on_painted(GObject* view, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  JSCValue* answer = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (answer != nullptr) g_object_unref(answer);
  // Cancelled: the veil lifted already (or is gone, and `self` with it).
  const bool is_cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (error != nullptr) g_error_free(error);
  if (is_cancelled) return;
  // A page that cannot answer (its web process ended) shows its window all the same.
  static_cast<PaintVeil*>(self)->lift();
}

}  // namespace vantorix::app::desktop
