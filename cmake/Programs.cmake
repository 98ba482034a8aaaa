# The generators, the content baker, the sandbox and the client itself.

include(Protocol)
include(Content)

q7_program(q7 FOLDER apps/q7 USES ${Q7_CLIENT_LIBRARIES})
