# The client's libraries, one per folder of src/. A library includes only those declared before it;
# tools/check-library-order reads the order from this file.

function(q7_client_library name)
    q7_library(${name} FOLDER src/${name} ${ARGN})
    set(Q7_CLIENT_LIBRARIES ${Q7_CLIENT_LIBRARIES} ${name} PARENT_SCOPE)
endfunction()

q7_client_library(base USES PkgConfig::fmt
    PRIVATE backtrace PkgConfig::libcrypto PkgConfig::liblz4 PkgConfig::libpcre2-8 PkgConfig::minizip PkgConfig::pugixml
            PkgConfig::zlib)
q7_client_library(engine USES base
    PRIVATE PkgConfig::epoxy PkgConfig::freetype2 PkgConfig::imgui PkgConfig::libcurl PkgConfig::sdl2 PkgConfig::stb)
q7_client_library(protocol USES base)
q7_client_library(core USES engine)
q7_client_library(assets USES core)
q7_client_library(config USES assets)
q7_client_library(net USES core protocol)
q7_client_library(sdk USES core PRIVATE PkgConfig::libssl PkgConfig::libcrypto)
q7_client_library(online USES assets net sdk)
q7_client_library(map USES assets)
q7_client_library(ui USES map net)
q7_client_library(devtools USES ui)
q7_client_library(actors USES map net ui)
q7_client_library(script USES actors config online ui devtools)
q7_client_library(water USES script)
q7_client_library(game USES script water)
q7_client_library(boot USES game)
