/*
 * Builds the CodeText that generated headers start from, so that they begin alike.
 */
#pragma once

#include "codegen/CodeText.h"

namespace protogen {

using codegen::CodeText;

inline CodeText NewFile()
{
    return {"schema/protocol", "protogen"};
}

} // namespace protogen
