#include "engine/ui/controls/ControlEvent.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

void TemplateCall::RegisterType()
{
    Reflect<TemplateCall>("TemplateCall")
        .Field("Target", &TemplateCall::Target)
        .Field("Method", &TemplateCall::Method)
        .Field("Argument", &TemplateCall::Argument);
}

void TemplateCall::Run(const Data& eventValue) const
{
    try {
        if (Target && !TypeRegistry::Call(*Target, Method, Argument.IsNull() ? eventValue : Argument)) {
            throw DataError("The target of an event has no method " + Method);
        }
    } catch (...) {
        LogCurrentException();
    }
}

} // namespace engine
