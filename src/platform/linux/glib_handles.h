/*
 * Ties GLib's release functions to unique_ptr through stateless deleters, so a handle is no larger
 * than a raw pointer and null is skipped.
 */
#pragma once

#include <gio/gio.h>
#include <glib.h>

#include <memory>

namespace vantorix::platform::linux {

// Owners of GLib's reference-counted values, released when the owner goes.
struct GObjectUnref {
  // Taking gpointer lets one deleter serve every GObject type.
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GMainContextUnref {
  void operator()(GMainContext* context) const { g_main_context_unref(context); }
};
// A GError has no reference count: it is freed outright by its single owner.
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct GVariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};

using DbusConnection = std::unique_ptr<GDBusConnection, GObjectUnref>;
using MainContext = std::unique_ptr<GMainContext, GMainContextUnref>;
using GlibError = std::unique_ptr<GError, GErrorFree>;
using Variant = std::unique_ptr<GVariant, GVariantUnref>;

}  // namespace vantorix::platform::linux
