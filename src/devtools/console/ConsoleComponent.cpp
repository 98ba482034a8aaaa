/*
 * Names a component after its class; typeid of *this gives the most derived type, so a subclass
 * gets its own name without an override.
 */
#include "devtools/console/ConsoleComponent.h"

#include "devtools/uxml/Container.h"

#include <typeinfo>

namespace DebugConosle {

std::string ConsoleComponent::ComponentName() const
{
    return QEL::Uxml::SimpleTypeName(typeid(*this));
}

} // namespace DebugConosle
