# System libraries, all from Debian packages (see scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
# Connected devices: usbmuxd's client library and the lockdown and AFC protocols.
pkg_check_modules(IMOBILEDEVICE REQUIRED IMPORTED_TARGET libimobiledevice-1.0)
pkg_check_modules(USBMUXD REQUIRED IMPORTED_TARGET libusbmuxd-2.0)
# ZIP writing for the device library's packing function.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# The demo device generator writes real PNG and JPEG pictures.
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
# The thumbnails of a phone's HEIC pictures and of its films.
pkg_check_modules(LIBHEIF REQUIRED IMPORTED_TARGET libheif)
pkg_check_modules(FFMPEGTHUMBNAILER REQUIRED IMPORTED_TARGET libffmpegthumbnailer)
find_package(EXPAT REQUIRED)
# A backup's databases.
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)

find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base xml net qa)
# One interface target for the toolkit; CMake 3.25 has no imported wx target.
add_library(wx_toolkit INTERFACE)
target_include_directories(wx_toolkit SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(wx_toolkit INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(wx_toolkit INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(wx_toolkit INTERFACE ${wxWidgets_LIBRARIES} Threads::Threads)

find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)
find_program(MSGCAT_EXECUTABLE msgcat REQUIRED)
