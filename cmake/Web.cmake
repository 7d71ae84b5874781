# The web build's libraries, as the same target names the desktop build gets from find_package:
# SDL2, Bullet and SQLite built for WebAssembly by tools/web/build_deps.sh into RS_WEB_DEPS, OpenAL
# from the web toolchain itself, and the header-only libraries from the Debian -dev packages.
set(RS_WEB_DEPS "${CMAKE_BINARY_DIR}/../web-deps" CACHE PATH "Where tools/web/build_deps.sh put the web libraries")
get_filename_component(RS_WEB_DEPS "${RS_WEB_DEPS}" ABSOLUTE)
if(NOT EXISTS "${RS_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "web libraries missing in ${RS_WEB_DEPS}: run tools/web/build_deps.sh ${RS_WEB_DEPS} (scripts/web does)")
endif()

function(rs_web_target name)
  cmake_parse_arguments(T "" "" "LIBS;DEFS;OPTS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE "${RS_WEB_DEPS}/include")
  foreach(lib IN LISTS T_LIBS)
    target_link_libraries(${name} INTERFACE "${RS_WEB_DEPS}/lib/${lib}")
  endforeach()
  target_compile_definitions(${name} INTERFACE ${T_DEFS})
  target_link_options(${name} INTERFACE ${T_OPTS})
endfunction()

rs_web_target(SDL2::SDL2 LIBS libSDL2.a)
# Ahead of the toolchain's own SDL 1 headers, which it puts on the system path.
target_include_directories(SDL2::SDL2 INTERFACE "${RS_WEB_DEPS}/include/SDL2")
rs_web_target(PkgConfig::EPOXY)  # WebGL 2 is GLES 3 without a loader
rs_web_target(OpenAL::OpenAL OPTS -lopenal)
rs_web_target(SQLite::SQLite3 LIBS libsqlite3.a)
rs_web_target(nlohmann_json::nlohmann_json)
rs_web_target(glm::glm)
rs_web_target(fmt::fmt DEFS FMT_HEADER_ONLY)
rs_web_target(spdlog::spdlog DEFS FMT_HEADER_ONLY)
rs_web_target(CLI11::CLI11)
rs_web_target(TinyGLTF::TinyGLTF)
rs_web_target(Threads::Threads)
set(BULLET_INCLUDE_DIRS "${RS_WEB_DEPS}/include/bullet")
set(BULLET_LIBRARIES "${RS_WEB_DEPS}/lib/libBulletDynamics.a" "${RS_WEB_DEPS}/lib/libBulletCollision.a"
                     "${RS_WEB_DEPS}/lib/libLinearMath.a")
set(BULLET_DEFINITIONS "")

# Exceptions carry asset and argument errors, so they are caught on the web too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(RS_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(RS_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# The game's components register themselves statically, so its archive is linked whole (wasm-ld
# knows the flag; CMake has no definition of the feature for this platform).
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
# Its C++ library keeps coroutines under experimental/, which clang 14 warns about on every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The toolchain's link step runs Debian's node modules (acorn); a node from elsewhere does not
# look in /usr/share/nodejs unless told.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
