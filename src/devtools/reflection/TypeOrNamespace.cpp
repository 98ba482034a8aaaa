#include "devtools/reflection/TypeOrNamespace.h"

#include "devtools/reflection/Type.h"

namespace Xpron {

std::string TypeOrNamespace::ToString() const
{
    if (Namespace && !Namespace->empty()) {
        return "<Namespace: " + *Namespace + ">";
    }
    return HasTypes() ? Types->front()->FullName() : "Unknown";
}

} // namespace Xpron
