# The generators, the content baker, the sandbox and the client itself.

include(Protocol)
include(Content)
