# Every third-party library of the core, found once and handed on through one target.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
# Asio and Beast are header-only in Boost 1.74; the system library is a stub kept for old code.
find_package(Boost 1.74 REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlidec libbrotlienc)
# GIO moves files to the freedesktop Trash.
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
# Screen capture on X11: monitors, shared-memory grabs, the pointer's image, single windows, and
# which parts of the screen changed.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-randr xcb-shm xcb-xfixes xcb-composite xcb-damage)
# Screen capture on a Wayland desktop: the displays from the compositor (wayland-client), the
# frames from the desktop portal's PipeWire stream. PipeWire's and SPA's headers go to the files
# that include them (CMakeLists.txt), so that every other file compiles with the same flags.
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client)
pkg_check_modules(PIPEWIRE REQUIRED libpipewire-0.3)
# The scrolling capture's synthetic scroll-wheel clicks and pointer moves.
pkg_check_modules(XTEST REQUIRED IMPORTED_TARGET xcb-xtest)
# The keystroke log: raw key events of every keyboard (XInput2), what a key types in the user's
# layout (xkbcommon), and full upper-casing of key labels (ICU).
pkg_check_modules(KEYS REQUIRED IMPORTED_TARGET xcb-xinput xkbcommon xkbcommon-x11 icu-uc)
# SOP capture: what was clicked, read from the accessibility tree. Only AT-SPI2's constants are
# used (the bus is spoken over GIO's D-Bus), so its headers go to the files that include them
# (CMakeLists.txt) and nothing is linked.
pkg_check_modules(ATSPI REQUIRED atspi-2)
# H.264 and AAC in MP4 for recordings, colour conversion, and reading media back.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
# Microphone and system sound for recordings.
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
# Self-update: the release manifest and archive over HTTPS, their minisign signatures, and the
# gzip-compressed archive. libcurl's only include folder is the compiler's own multiarch folder,
# so its libraries are linked without its flags.
pkg_check_modules(CURL REQUIRED libcurl)
# The stored sign-in session, in the desktop's Secret Service. Its headers go to the one file that
# uses them (CMakeLists.txt), so that every other file compiles with the same flags as before.
pkg_check_modules(SECRET REQUIRED libsecret-1)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# Zip archives the core writes itself (documentation exports with their pictures).
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Screenshots and guide steps: PNG files written and read, JPEG images decoded.
pkg_check_modules(IMAGES REQUIRED IMPORTED_TARGET libpng libjpeg)
# The desktop host: GTK 3 windows with WebKitGTK web views, Xlib for the display's loss, and the
# tray as a StatusNotifierItem.
pkg_check_modules(DESKTOP REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1 x11 ayatana-appindicator3-0.1)
# Text and barcode recognition: Tesseract 5 reads text, Leptonica decodes the pictures, ZXing-C++
# reads codes; Tesseract's OpenMP runtime is called directly to keep its work on the calling thread.
# Their headers are included by their folders under /usr/include, so only the libraries are linked
# (their include flags would change every compile line of the core).
pkg_check_modules(RECOGNITION REQUIRED tesseract lept zxing)
# Speech recognition for local transcription.
include(${CMAKE_CURRENT_LIST_DIR}/whisper.cmake)

add_library(vantorix_dependencies INTERFACE)
target_link_libraries(vantorix_dependencies INTERFACE
  Threads::Threads
  Boost::headers
  OpenSSL::Crypto
  PkgConfig::BROTLI
  PkgConfig::GIO
  PkgConfig::XCB
  PkgConfig::XTEST
  PkgConfig::WAYLAND
  ${PIPEWIRE_LINK_LIBRARIES}
  PkgConfig::KEYS
  PkgConfig::FFMPEG
  PkgConfig::PULSE
  ${CURL_LINK_LIBRARIES}
  PkgConfig::SODIUM
  PkgConfig::ZLIB
  PkgConfig::LIBZIP
  PkgConfig::IMAGES
  PkgConfig::DESKTOP
  ${RECOGNITION_LINK_LIBRARIES}
  gomp)
# One Asio per program, without the deprecated interfaces, so that later Boost versions build alike.
target_compile_definitions(vantorix_dependencies INTERFACE BOOST_ASIO_NO_DEPRECATED BOOST_BEAST_USE_STD_STRING_VIEW)
