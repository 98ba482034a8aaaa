#pragma once

#include "game/kit/widget/UnifyWidgetView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Sprite;
} // namespace engine

namespace Q7::ScriptGame {

// What a presenter may fill in its view. A view implements the ones that its presenters need.

class IUnifyIconWidgetView : public virtual IWidgetClick
{
public:
    virtual void SetIcon(const Ptr<engine::Sprite>& sprite) = 0;
    /// Widens the area that takes taps to `scale` times the bubble's own size; 1 is the bubble alone. A view without
    /// such an area ignores it.
    virtual void SetReach(float /*scale*/) {}
};

class IUnifyMultipleIconWidgetView : public virtual IWidgetClick
{
public:
    virtual void SetIcons(const std::vector<Ptr<engine::Sprite>>& sprites) = 0;
};

class IUnifySetTxtWidgetView
{
public:
    virtual ~IUnifySetTxtWidgetView() = default;
    virtual void SetTxt(const std::string& text) = 0;
};

class IUnifyMultipleTxtWidgetView
{
public:
    virtual ~IUnifyMultipleTxtWidgetView() = default;
    /// Needs at least two.
    virtual void SetTexts(const std::vector<std::string>& texts) = 0;
};

class IUnifyIconTxtWidgetView : public virtual IUnifyIconWidgetView, public virtual IUnifySetTxtWidgetView
{};

class IUnifyMultipleIconTxtWidgetView : public virtual IUnifyMultipleIconWidgetView,
                                        public virtual IUnifySetTxtWidgetView
{};

class IUnifyProgressWidgetView : public virtual IUnifyIconWidgetView
{
public:
    /// A fill from 0 to 1; with `lerp` the view may glide to it.
    virtual void SetFillAmount(float fill, bool lerp) = 0;
};

class IUnifyProgressTxtWidgetView : public virtual IUnifyProgressWidgetView, public virtual IUnifySetTxtWidgetView
{};

class IUnifyProgressLockWidgetView : public virtual IUnifyProgressWidgetView
{
public:
    virtual void SetLockState(bool locked) = 0;
};

class IUnifyProgressTxtLockWidgetView : public virtual IUnifyProgressTxtWidgetView,
                                        public virtual IUnifyProgressLockWidgetView
{};

class IUnifyProgressIconTxtWidgetView : public virtual IUnifySetTxtWidgetView, public virtual IUnifyProgressWidgetView
{
public:
    virtual void SetProgressTxt(std::int64_t leftSeconds) = 0;
};

} // namespace Q7::ScriptGame
