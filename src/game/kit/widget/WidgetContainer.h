#pragma once

#include "game/kit/widget/UnifyWidgetTypes.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Q7::ScriptGame {

/// A widget class with a style (the service name; empty is the default one).
struct WidgetKey
{
    const std::type_info* type = &typeid(void);
    std::string serviceName;

    bool operator==(const WidgetKey& other) const { return *type == *other.type && serviceName == other.serviceName; }
};

struct WidgetKeyHash
{
    size_t operator()(const WidgetKey& key) const
    {
        return key.type->hash_code() * 31 + std::hash<std::string>()(key.serviceName);
    }
};

/// One built widget: its view object and the view and presenter that drive it. It is pooled between uses and owns
/// all three. Main thread only.
class WidgetContainer final : public Object
{
public:
    explicit WidgetContainer(WidgetKey widgetKey) : key(std::move(widgetKey)) {}

    /// Makes an object that the container owns.
    template <class T, class... Args>
    Ptr<T> CreateInstance(Args&&... args)
    {
        Ptr<T> instance = New<T>(std::forward<Args>(args)...);
        objects.push_back(instance);
        return instance;
    }

    void AddInstance(Ptr<Object> instance) { objects.push_back(std::move(instance)); }

    /// Lets every owned object go, and destroys the view object.
    void DeInit();

    WidgetKey key;
    IUnifyWidget* widget = nullptr;
    IUnifyWidgetView* view = nullptr;
    std::vector<Ptr<Object>> objects;
    Ref<engine::Node> go;
};

/// What a factory gives: the two halves, both made through the container.
struct WidgetPair
{
    IUnifyWidgetView* view = nullptr;
    IUnifyWidget* widget = nullptr;
};

using WidgetFactory = std::function<WidgetPair(WidgetContainer& container)>;

} // namespace Q7::ScriptGame
