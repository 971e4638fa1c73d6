# Every outside library the project links, found once here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

pkg_check_modules(PNG     REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG    REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(OGG     REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBIS  REQUIRED IMPORTED_TARGET vorbisfile vorbis)
pkg_check_modules(THEORA  REQUIRED IMPORTED_TARGET theoradec)
pkg_check_modules(LUA     REQUIRED IMPORTED_TARGET lua5.2-c++)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(OPENAL  REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SDL2    REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY   REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# Each shared library costs every start its mapping and symbol lookups before main, so the
# image and sound codecs, the XML reader and Lua link from their archives where the
# system has them (SDL, GL, OpenAL,
# Theora, whose archive needs cairo, and the C++ runtime stay shared).
option(MORVANE_STATIC_CODECS "link png, jpeg, ogg, vorbis, pugixml and Lua from their static archives" ON)
if(MORVANE_STATIC_CODECS)
  foreach(dep PNG JPEG OGG VORBIS THEORA LUA PUGIXML)
    get_target_property(libs PkgConfig::${dep} INTERFACE_LINK_LIBRARIES)
    set(linked)
    foreach(lib IN LISTS libs)
      string(REGEX REPLACE "\\.so$" ".a" archive "${lib}")
      if(NOT archive STREQUAL lib AND EXISTS "${archive}" AND NOT lib MATCHES "theora")
        list(APPEND linked "${archive}")
      else()
        list(APPEND linked "${lib}")
      endif()
    endforeach()
    set_target_properties(PkgConfig::${dep} PROPERTIES INTERFACE_LINK_LIBRARIES "${linked}")
  endforeach()
  # What the shared libraries brought along themselves.
  set_property(TARGET PkgConfig::PNG APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB m)
  set_property(TARGET PkgConfig::VORBIS APPEND PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::OGG m)
  set_property(TARGET PkgConfig::LUA APPEND PROPERTY INTERFACE_LINK_LIBRARIES m ${CMAKE_DL_LIBS})
endif()
