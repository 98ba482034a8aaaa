# Third-party libraries, all from the Debian packages in packages.txt. Each becomes a target PkgConfig::<name>.
# glm, nlohmann-json, utfcpp, tsl-ordered-map, protozero and CLI11 are headers only and need no target.

find_package(PkgConfig REQUIRED)
foreach(module IN ITEMS benchmark cpp-httplib epoxy expat fmt freetype2 gmock imgui libcrypto libcurl liblz4 libpcre2-8 libssl
                        minizip protobuf pugixml sdl2 stb yaml-cpp zlib)
    pkg_check_modules(${module} REQUIRED QUIET IMPORTED_TARGET ${module})
endforeach()
