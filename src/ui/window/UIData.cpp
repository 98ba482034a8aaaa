/*
 * Formats both names into one line, the node's being empty without a node.
 */
#include "ui/window/UIData.h"

#include "base/text/Format.h"
#include "engine/scene/Node.h"

namespace QEL::UI {

std::string UIData::ToString() const
{
    return Format("name={0} gameObject={1}", name, gameObject ? gameObject->Name : std::string());
}

} // namespace QEL::UI
