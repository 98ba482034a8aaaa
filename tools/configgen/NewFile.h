/*
 * Starts generated files from a CodeText built with the same two strings.
 */
#pragma once

#include "codegen/CodeText.h"

namespace configgen {

using codegen::CodeText;

inline CodeText NewFile()
{
    return {"schema/config", "configgen"};
}

} // namespace configgen
