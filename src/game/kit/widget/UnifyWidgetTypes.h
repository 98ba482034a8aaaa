#pragma once

#include "base/math/Vector3Int.h"
#include "base/object/Callback.h"
#include "game/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Node;
} // namespace engine

namespace Q7::ScriptGame {

/// Which scene a widget belongs to. Only the widgets of the current one are shown.
enum class WidgetCategory : std::int32_t
{
    None = 0,
    City = 1,
    Exploration = 2,
    Storm = 3,
};

/// Where a widget's view stands among the others of its canvas.
enum class WidgetLayer
{
    /// In the order the views were made.
    Middle,
    /// A screen-space menu, in front of every bubble.
    Top,
    /// A world-space view behind all the others of that canvas.
    Back,
};

/// Which animations a widget skips: x = 1 its fade-in, y = 1 its idle, z = 1 its fade-out. None skips nothing.
using JumpAnim = std::optional<Vector3Int>;

/// The base of the records with which features fill their widgets. The widget keeps the very record it was given.
struct IUnifyWidgetPara : Object
{};

/// Something that lets go of its references when its owner is destroyed.
class IDeInit
{
public:
    virtual ~IDeInit() = default;
    virtual void DeInit() = 0;
};

/// The presenter half of a widget: it fills the view.
class IUnifyWidget
{
public:
    virtual ~IUnifyWidget() = default;

    virtual void OnOpen() = 0;
    /// The open of the most derived class that takes a record.
    virtual void OnOpen(const Ptr<IUnifyWidgetPara>& para) = 0;
    virtual void OnClose() = 0;
    virtual void SetCloseCb(Action<> action) = 0;
};

/// The view half of a widget: the instance of a template, and its show and hide animations.
class IUnifyWidgetView
{
public:
    virtual ~IUnifyWidgetView() = default;

    virtual std::string AssetPath() const = 0;
    virtual void InjectGameObject(const Ref<engine::Node>& go) = 0;
    /// Shows with the fade-in, or hides with the fade-out.
    virtual void SetActive(bool active) = 0;
    virtual void SetJumpAnimState(JumpAnim jump) = 0;
};

/// Raised, to listeners of any sender, when a widget has closed.
struct TEventOnWidgetClose
{
    std::int64_t WidgetId = 0;
};

} // namespace Q7::ScriptGame
