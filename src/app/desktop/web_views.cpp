/*
 * Prepares what the application's web views share and builds the views from it. WebViews::open
 * creates the folders, then two web contexts with separate stores, the settings and the
 * document-start script, and hands them to a WebViews object that owns one reference to each.
 * create_view combines the main context with that script; create_outside_view uses the outside
 * context and installs the page bridge and the caller's script instead. The free functions adjust
 * GStreamer's element ranks and compare an address with an origin.
 */
#include "app/desktop/web_views.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace vantorix::app::desktop {

namespace {

namespace fs = std::filesystem;

// Comma-separated "element:rank" pairs as GStreamer reads them; with rank NONE an element is
// passed over when a pipeline picks its elements automatically.
constexpr std::string_view kDemotedMediaElements = "avdec_aac:NONE,av1enc:NONE";

// Runs before any page script. This engine answers MediaRecorder.isTypeSupported with yes for
// video but then records nothing or ends the page, so video is refused there and the interface
// takes WebCodecs instead; and its WebCodecs encoders only work once the media engine has been
// asked what it can play, so that is asked first.
constexpr const char* kDocumentStartScript = R"JS((() => {
  try { document.createElement('video').canPlayType('video/mp4; codecs="avc1.42E01E"'); } catch (e) {}
  const Recorder = window.MediaRecorder;
  if (!Recorder) return;
  const supported = Recorder.isTypeSupported.bind(Recorder);
  Recorder.isTypeSupported = (type) => !/^video\//i.test(String(type)) && supported(type);
  window.MediaRecorder = class extends Recorder {
    constructor(stream, options) {
      if (stream && stream.getVideoTracks && stream.getVideoTracks().length > 0) {
        throw new DOMException('Recording video is not supported here', 'NotSupportedError');
      }
      if (options && options.mimeType && /^video\//i.test(options.mimeType)) {
        throw new DOMException('Recording video is not supported here', 'NotSupportedError');
      }
      super(stream, options);
    }
  };
})();)JS";

// The page side of an outside window's calls: fire and forget, so a page never learns more than
// that its message left.
constexpr const char* kPageBridgeScript = R"JS((() => {
  if (window.top !== window.self) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vantorix;
  if (!handler) return;
  Object.defineProperty(window, '__vantorixInvoke', {
    value: (command, args) => {
      handler.postMessage(JSON.stringify({ command: String(command), args: args === undefined ? {} : args }));
      return Promise.resolve(null);
    },
  });
})();)JS";

// The context keeps its own reference to the data manager, so the local one is released here. The
// caller owns the returned context. Cookies, local storage and other site data follow the
// manager's folders, which is what keeps two contexts made with different folders apart.
WebKitWebContext* context_with_store(const fs::path& data_folder, const fs::path& cache_folder) {
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data_folder.c_str(), "base-cache-directory", cache_folder.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

// Despite the name, each call makes a new object that the caller owns, so a change to one result
// does not reach views that use another.
WebKitSettings* shared_settings() {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_media_stream(settings, TRUE);
  webkit_settings_set_enable_mediasource(settings, TRUE);
  webkit_settings_set_enable_webgl(settings, TRUE);
  webkit_settings_set_enable_html5_local_storage(settings, TRUE);
  // Lets a page start playback from script, without a click or key press first.
  webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
  webkit_settings_set_enable_media(settings, TRUE);
  webkit_settings_set_enable_encrypted_media(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  // WebAudio is always on in newer engines, which dropped the switch.
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(settings), "enable-webaudio") != nullptr) {
    g_object_set(settings, "enable-webaudio", TRUE, nullptr);
  }
  return settings;
}

}  // namespace

// Call this before GStreamer initialises, since it takes the ranks from the environment while
// loading its registry. A value that is already set stays in front: "x264enc:MAX" becomes
// "x264enc:MAX,avdec_aac:NONE,av1enc:NONE". An empty value counts as unset, which avoids a leading
// comma.
void demote_faulty_media_elements() {
  std::string ranks(kDemotedMediaElements);
  if (const char* present = std::getenv("GST_PLUGIN_FEATURE_RANK"); present != nullptr && *present != '\0') {
    ranks = std::string(present) + "," + ranks;
  }
  ::setenv("GST_PLUGIN_FEATURE_RANK", ranks.c_str(), 1);
}

bool is_same_origin(std::string_view address, std::string_view origin) {
  if (!address.starts_with(origin)) return false;
  if (address.size() == origin.size()) return true;
  const char next = address[origin.size()];
  return next == '/' || next == '?' || next == '#';
}

common::Result<WebViews> WebViews::open(const fs::path& data_folder, const fs::path& cache_folder) {
  const fs::path outside_data = data_folder / "outside";
  const fs::path outside_cache = cache_folder / "outside";
  // All folders are made before the first WebKit object, so the early return on an error has
  // nothing to release.
  for (const auto& folder : {data_folder, cache_folder, outside_data, outside_cache}) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return common::AppError::file(folder.string() + ": " + error.message());
  }
  WebKitWebContext* context = context_with_store(data_folder, cache_folder);
  WebKitWebContext* outside_context = context_with_store(outside_data, outside_cache);
  WebKitUserScript* script = webkit_user_script_new(kDocumentStartScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  // A second settings object, because the acceleration policy applies to every view that uses the
  // object; the ordinary settings keep the engine's default policy.
  WebKitSettings* floating = shared_settings();
  webkit_settings_set_hardware_acceleration_policy(floating, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return WebViews(context, outside_context, shared_settings(), floating, script);
}

WebViews::WebViews(WebKitWebContext* context, WebKitWebContext* outside_context, WebKitSettings* settings,
                   WebKitSettings* floating_settings, WebKitUserScript* script)
    : context_(context),
      outside_context_(outside_context),
      settings_(settings),
      floating_settings_(floating_settings),
      script_(script) {}

// Leaves null pointers behind, so the destructor of the moved-from object releases nothing and
// each reference is dropped once.
WebViews::WebViews(WebViews&& other) noexcept
    : context_(std::exchange(other.context_, nullptr)),
      outside_context_(std::exchange(other.outside_context_, nullptr)),
      settings_(std::exchange(other.settings_, nullptr)),
      floating_settings_(std::exchange(other.floating_settings_, nullptr)),
      script_(std::exchange(other.script_, nullptr)),
      origin_(std::move(other.origin_)) {}

WebViews::~WebViews() {
  // A user script is a reference-counted boxed type and not a GObject, so it has its own unref
  // function.
  if (script_ != nullptr) webkit_user_script_unref(script_);
  if (settings_ != nullptr) g_object_unref(settings_);
  if (floating_settings_ != nullptr) g_object_unref(floating_settings_);
  if (context_ != nullptr) g_object_unref(context_);
  if (outside_context_ != nullptr) g_object_unref(outside_context_);
}

// The content manager is new for each view, while context, settings and script are shared. The
// view holds its own reference to the manager, so the local one is dropped. The returned widget
// carries a floating reference, which the container it is added to takes over.
WebKitWebView* WebViews::create_view() const {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_add_script(content, script_);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "settings", settings_,
                                            "user-content-manager", content, nullptr));
  g_object_unref(content);
  return view;
}

WebKitWebView* WebViews::create_outside_view(const std::string& init_script) const {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The message handler has to be registered before a page loads, because the bridge script looks
  // for it at document start and defines nothing when it is absent.
  webkit_user_content_manager_register_script_message_handler(content, kPageBridgeHandler);
  // Scripts run in the order they are added, so the bridge's __vantorixInvoke is already defined
  // when `init_script` runs. Both go into the top frame only; embedded frames get neither.
  for (const char* source : {kPageBridgeScript, init_script.c_str()}) {
    WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    // The content manager keeps its own reference to the script it was given.
    webkit_user_script_unref(script);
  }
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", outside_context_, "settings",
                                            settings_, "user-content-manager", content, nullptr));
  g_object_unref(content);
  return view;
}

}  // namespace vantorix::app::desktop
