#pragma once

#include "core/values/TypeName.h"
#include "ui/window/UIWnd.h"

#include <string>
#include <vector>

namespace QEL::UI {

/// A class of windows as a value.
struct WndClass
{
    template <std::derived_from<UIWnd> T>
    static const WndClass& Of()
    {
        static const WndClass type{SimpleTypeName(typeid(T)), []() -> Ptr<UIWnd> { return New<T>(); }};
        return type;
    }

    /// Without namespaces.
    std::string Name;
    Ptr<UIWnd> (*Create)() = nullptr;
};

/// The windows that can be opened by the name of their class, and the views that a test holds against their templates.
/// Each library fills it from its `RegisterTypes`; repeating is harmless. Main thread only.
class WndRegistry
{
public:
    using ViewFactory = Ptr<UIView> (*)();

    /// Windows bring their views and declared sub-panels along. List any other sub-panel, and the views of items.
    template <class... Types>
    static void Register()
    {
        (RegisterOne<Types>(), ...);
    }

    static const WndClass* Find(std::string_view className);
    static const std::vector<const WndClass*>& Windows();
    static const std::vector<ViewFactory>& Views();

    /// All that is registered, to be put back by `Restore`.
    struct Contents
    {
        std::vector<const WndClass*> Windows;
        std::vector<ViewFactory> Views;
    };
    static Contents Current();
    /// Back to what `Current` gave, for a test that registers windows of its own: the next test in the process does
    /// not find them. What the libraries register again as they start is there again then.
    static void Restore(Contents contents);

private:
    template <class T>
    static void RegisterOne()
    {
        if constexpr (std::derived_from<T, UIWnd>) {
            Add(WndClass::Of<T>());
        } else if constexpr (std::derived_from<T, UIContainer>) {
            Add([]() -> Ptr<UIView> { return New<T>()->CreateView(); });
        } else {
            Add([]() -> Ptr<UIView> { return New<T>(); });
        }
    }

    static void Add(const WndClass& type);
    static void Add(ViewFactory view);
};

} // namespace QEL::UI
