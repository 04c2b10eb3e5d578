# Third-party libraries, all from Debian packages (see scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(nlohmann_json 3 REQUIRED)
find_package(Protobuf REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# The renderer: OpenGL through GLVND with EGL for offscreen contexts, SDL2 for the window,
# FreeType for labels.
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(Freetype REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# glTF models (platform/render/Model.cpp only).
find_package(TinyGLTF REQUIRED)

add_library(vevozer_third_party INTERFACE)
target_link_libraries(vevozer_third_party INTERFACE
  PkgConfig::BULLET protobuf::libprotobuf ZLIB::ZLIB OpenSSL::Crypto
  nlohmann_json::nlohmann_json SQLite::SQLite3 CURL::libcurl Threads::Threads)
# Only platform/ compiles against these (its renderer, window and model reader); the rest links
# them through it.
add_library(vevozer_renderer_deps INTERFACE)
target_link_libraries(vevozer_renderer_deps INTERFACE OpenGL::OpenGL OpenGL::EGL Freetype::Freetype PkgConfig::SDL2 TinyGLTF::TinyGLTF)
# Third-party headers are not ours to warn about.
get_target_property(_bullet_inc PkgConfig::BULLET INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(PkgConfig::BULLET PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_bullet_inc}")

# The backend server: HTTP from cpp-httplib, PostgreSQL through libpq (SQLite and OpenSSL above).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
add_library(vevozer_server_deps INTERFACE)
target_link_libraries(vevozer_server_deps INTERFACE PkgConfig::HTTPLIB PkgConfig::LIBPQ SQLite::SQLite3 OpenSSL::Crypto
  nlohmann_json::nlohmann_json Threads::Threads)

if(VEVOZER_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VEVOZER_BENCH)
  find_package(benchmark REQUIRED)
endif()
