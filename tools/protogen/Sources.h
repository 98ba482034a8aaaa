#pragma once

#include "protogen/NewFile.h"
#include "protogen/Schema.h"

namespace protogen {

/// Defines the message classes and the registration table of one module.
CodeText ModuleSource(const pb::FileDescriptor& module);

/// Defines cspb::RegisterTypes, which runs the tables of all modules.
CodeText RegisterTypesSource(const Schema& schema);

} // namespace protogen
