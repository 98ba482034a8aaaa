/*
 * Fills a temporary instance through reflection and asks the type's rules about it, so that they
 * see the values as its setters leave them. The instance is gone before a fault is reported.
 */
#include "baker/convert/Checks.h"

#include "engine/reflect/DataReader.h"
#include "engine/scene/Node.h"

namespace baker {

namespace {

bool HasChecks(const TypeInfo& type)
{
    return type.FindFault || (type.Base() != nullptr && HasChecks(*type.Base()));
}

std::string FindFault(const TypeInfo& type, void* instance)
{
    // Bases are checked first, and the first fault wins. `ToBase` adjusts the pointer, as a base
    // may lie at another address within the object.
    std::string fault = type.Base() != nullptr ? FindFault(*type.Base(), type.ToBase(instance)) : std::string();
    return fault.empty() && type.FindFault ? type.FindFault(instance) : fault;
}

} // namespace

void RunChecks(const TypeInfo& type, const Data& fields, const Source& origin)
{
    // Spares types without rules the creation of an object.
    if (!HasChecks(type)) {
        return;
    }
    std::string fault;
    const auto check = [&](void* instance) {
        DataReader().ReadFields(type, instance, fields);
        fault = FindFault(type, instance);
    };
    if (type.WithRecord != nullptr) {
        type.WithRecord(check);
    } else if (type.CreateObject != nullptr) {
        // A component's setters count on its node.
        const Ptr<Object> object = type.CreateObject();
        const Ptr<Node> holder = New<Node>();
        if (const Ptr<Component> component = object.As<Component>()) {
            holder->Attach(component);
        }
        // The cast gives the address of the whole object, which the type's field access counts
        // from.
        check(dynamic_cast<void*>(object.Get()));
        DestroyImmediate(Ref<Node>(holder));
    }
    if (!fault.empty()) {
        origin.Fail(type.Name + ": " + fault);
    }
}

} // namespace baker
