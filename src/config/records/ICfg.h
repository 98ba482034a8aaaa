#pragma once

#include "config/Fwd.h"

namespace Cfg {

/// A row of any table. Everyone who asked for the row shares it, so nobody may change it.
class ICfg : public Object
{
public:
    /// The way to the row's class name and to its fields by name.
    virtual ValueRef AsValue() = 0;

    /// Throws `FormatError` when the bytes end too early or make no sense.
    void Decode(ByteReader& reader);
};

} // namespace Cfg
