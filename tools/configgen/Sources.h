#pragma once

#include "configgen/NewFile.h"
#include "configgen/Schema.h"

namespace configgen {

/// Describes the classes of one group to the runtime, which reads and writes them by those descriptions.
CodeText GroupSource(const Schema& schema, const std::string& group);

/// Lists all tables, sets and ids.
CodeText RegistrySource(const Schema& schema);

} // namespace configgen
