/*
 * Keeps the registered window classes and view factories in one shared `Contents`, which adding
 * extends, finding reads and `Restore` replaces as a whole.
 */
#include "ui/window/WndRegistry.h"

#include "base/object/Immortal.h"

#include <algorithm>

namespace QEL::UI {
namespace {

using Entries = WndRegistry::Contents;

template <class T>
void AddOnce(std::vector<T>& list, T value)
{
    // Pointers are compared, not names: `WndClass::Of` holds one object per class, so registering
    // a class again finds the same address.
    if (std::ranges::find(list, value) == list.end()) {
        list.push_back(value);
    }
}

} // namespace

// Gives the first match in order of registration, or null when there is none.
const WndClass* WndRegistry::Find(std::string_view className)
{
    const auto found = std::ranges::find(Windows(), className, &WndClass::Name);
    return found != Windows().end() ? *found : nullptr;
}

const std::vector<const WndClass*>& WndRegistry::Windows()
{
    return Immortal<Entries>().Windows;
}

const std::vector<WndRegistry::ViewFactory>& WndRegistry::Views()
{
    return Immortal<Entries>().Views;
}

WndRegistry::Contents WndRegistry::Current()
{
    return Immortal<Entries>();
}

void WndRegistry::Restore(Contents contents)
{
    Immortal<Entries>() = std::move(contents);
}

void WndRegistry::Add(const WndClass& type)
{
    AddOnce(Immortal<Entries>().Windows, &type);
}

void WndRegistry::Add(ViewFactory view)
{
    AddOnce(Immortal<Entries>().Views, view);
}

} // namespace QEL::UI
