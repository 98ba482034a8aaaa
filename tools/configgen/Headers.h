#pragma once

#include "configgen/NewFile.h"
#include "configgen/Schema.h"

namespace configgen {

/// Declares the classes of one group, in the order of its file.
CodeText GroupHeader(const Schema& schema, const std::string& group);

/// Forward-declares the rows and records of all groups.
CodeText ForwardHeader(const Schema& schema);

} // namespace configgen
