#pragma once

#include "config/Fwd.h"

#include <string>
#include <vector>

namespace Cfg::inline Inner {

/// One argument of a text: the literal `Val` if `Typ` is empty, else a recipe of that kind, applied to `Args`.
struct I18nArg
{
    static const ValueType kType;
    void Decode(ByteReader& reader);

    std::string Typ;
    std::string Val;
    std::vector<I18nArg> Args;
};

/// A reference to a localised text.
struct I18n
{
    static const ValueType kType;
    void Decode(ByteReader& reader);

    std::string Id; ///< The text's key.
    std::vector<I18nArg> Args;
};

} // namespace Cfg::inline Inner
