# The libraries the suite uses, found once for every folder. Where Debian ships
# no CMake config file, pkg-config or a plain find gives an imported target.
# Everything here is installed by scripts/install-deps.sh.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Iconv REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS system thread filesystem)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(glog REQUIRED)
find_package(jsoncpp REQUIRED)
find_package(tinyxml2 REQUIRED)
find_package(eclipse-paho-mqtt-c REQUIRED)
find_package(SDL2 REQUIRED)
find_package(X11 REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network Concurrent)
find_package(Qt6 COMPONENTS WebEngineWidgets)
# Qt's own input injection (touch) for the window tests.
find_package(Qt6 REQUIRED COMPONENTS Test)

pkg_check_modules(LIBEVENT REQUIRED IMPORTED_TARGET libevent libevent_pthreads)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(GLOOX REQUIRED IMPORTED_TARGET gloox)
pkg_check_modules(ZMQ REQUIRED IMPORTED_TARGET libzmq)
pkg_check_modules(VLC REQUIRED IMPORTED_TARGET libvlc)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET
  libavdevice libavformat libavcodec libavfilter libswscale libswresample libavutil)
pkg_check_modules(X264 REQUIRED IMPORTED_TARGET x264)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(POPPLER_QT6 REQUIRED IMPORTED_TARGET poppler-qt6)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)

find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
foreach(module core imgproc imgcodecs)
  find_library(OPENCV_${module}_LIBRARY opencv_${module} REQUIRED)
endforeach()
add_library(crest_opencv INTERFACE)
target_include_directories(crest_opencv SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
target_link_libraries(crest_opencv INTERFACE
  ${OPENCV_imgcodecs_LIBRARY} ${OPENCV_imgproc_LIBRARY} ${OPENCV_core_LIBRARY})

# Short names every folder links against.
add_library(dep::event ALIAS PkgConfig::LIBEVENT)
add_library(dep::qrencode ALIAS PkgConfig::QRENCODE)
add_library(dep::gloox ALIAS PkgConfig::GLOOX)
add_library(dep::zmq ALIAS PkgConfig::ZMQ)
add_library(dep::vlc ALIAS PkgConfig::VLC)
add_library(dep::ffmpeg ALIAS PkgConfig::FFMPEG)
add_library(dep::x264 ALIAS PkgConfig::X264)
add_library(dep::xlsxwriter ALIAS PkgConfig::XLSXWRITER)
add_library(dep::poppler ALIAS PkgConfig::POPPLER_QT6)
add_library(dep::minizip ALIAS PkgConfig::MINIZIP)
add_library(dep::opencv ALIAS crest_opencv)

if(CRESTHALL_TESTS OR CRESTHALL_BENCH)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()

