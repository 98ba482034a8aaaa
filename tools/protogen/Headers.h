#pragma once

#include "protogen/NewFile.h"
#include "protogen/Schema.h"

namespace protogen {

/// Declares the enumerations, the message classes and the registration table of one module.
CodeText ModuleHeader(const pb::FileDescriptor& module);

/// Forward-declares the types of all modules.
CodeText ForwardHeader(const Schema& schema);

} // namespace protogen
