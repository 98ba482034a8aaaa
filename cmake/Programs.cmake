# The generators, the content baker, the sandbox and the client itself.

q7_library(codegen FOLDER tools/codegen USES PkgConfig::fmt)
include(Protocol)
include(Config)
include(Content)

q7_library(sandbox FOLDER sandbox USES config protocol PRIVATE PkgConfig::cpp-httplib PkgConfig::libcrypto)
# The chat server loads the sandbox's own modules from the source tree.
set_property(SOURCE sandbox/chat/ChatService.cpp
             PROPERTY COMPILE_DEFINITIONS "Q7_CHAT_MODULES=\"${PROJECT_SOURCE_DIR}/sandbox/chat/modules\"")
q7_program(q7-sandbox SOURCES sandbox/Main.cpp USES sandbox)

q7_program(q7 FOLDER apps/q7 USES ${Q7_CLIENT_LIBRARIES})

# The check of the names that the client's code and content look up at run time, against its registries and the
# baked content; `./dev check` runs it.
q7_library(namecheck FOLDER tools/namecheck USES config ui map)
q7_program(q7-namecheck SOURCES tools/namecheck/Main.cpp USES namecheck ${Q7_CLIENT_LIBRARIES})
