#pragma once

#include "game/kit/widget/UnifyBubbles.h"

#include <functional>

namespace Q7::ScriptGame {

/// A bar that shows the progress of a model for the thing it stands over, each late frame while it is open.
class UnifyProgressBubble : public UnifyIconBubble
{
public:
    struct Para : UnifyIconBubble::Para
    {
        std::int64_t TargetId = 0;
    };

    UnifyProgressBubble(IUnifyProgressWidgetView* view, const IUnifyProgressWidgetModel* model)
        : UnifyIconBubble(view), m_ProgressView(view), m_ProgressModel(model)
    {}

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;
    void OnClose() override;
    void DeInit() override;
    virtual void LateTick(float dt);

    /// Current over maximum, from 0 to 1; nothing of nothing is 0.
    static float Fill(float current, float max);

protected:
    void RegisterLateTick();
    void UnregisterLateTick();
    std::int64_t TargetId() const { return m_ProgressPara ? m_ProgressPara->TargetId : 0; }

    IUnifyProgressWidgetView* m_ProgressView;
    const IUnifyProgressWidgetModel* m_ProgressModel;
    Ptr<Para> m_ProgressPara;
};

/// Stops filling, and shows the lock, while the progress stands still before its end.
class UnifyProgressBubbleLock : public UnifyProgressBubble
{
public:
    UnifyProgressBubbleLock(IUnifyProgressLockWidgetView* view, const IUnifyProgressWidgetModel* model)
        : UnifyProgressBubble(view, model), m_LockView(view), m_Model(model)
    {}

    void LateTick(float dt) override;

private:
    IUnifyProgressLockWidgetView* m_LockView;
    const IUnifyProgressWidgetModel* m_Model;
    float lastV = 0;
};

/// A bar with the model's number beside it.
class UnifyProgressBubbleNumTxt : public UnifyProgressBubble
{
public:
    struct Para : UnifyProgressBubble::Para
    {
        std::function<std::string(std::int64_t)> FormatFunc;
    };

    UnifyProgressBubbleNumTxt(IUnifyProgressTxtWidgetView* view, const IUnifyProgressNumWidgetModel* model)
        : UnifyProgressBubble(view, model), m_TxtView(view), m_NumModel(model)
    {}

    /// Always writes the number: a reused view may show another one.
    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;
    void LateTick(float dt) override;

protected:
    void RefreshNum(bool always);

    IUnifyProgressTxtWidgetView* m_TxtView;
    const IUnifyProgressNumWidgetModel* m_NumModel;
    Ptr<Para> m_NumPara;
    std::int64_t m_curNum = 0;
};

class UnifyProgressBubbleNumTxtLock : public UnifyProgressBubbleNumTxt
{
public:
    UnifyProgressBubbleNumTxtLock(IUnifyProgressTxtLockWidgetView* view, const IUnifyProgressNumWidgetModel* model)
        : UnifyProgressBubbleNumTxt(view, model), m_LockView(view)
    {}

    void LateTick(float dt) override;

private:
    IUnifyProgressTxtLockWidgetView* m_LockView;
    float lastV = 0;
};

/// A bar that fills by itself over `MaxTime` seconds, again and again.
class UnifyProgressBubbleAutoIncrement : public UnifyIconBubble
{
public:
    struct Para : UnifyIconBubble::Para
    {
        float MaxTime = 0;
    };

    explicit UnifyProgressBubbleAutoIncrement(IUnifyProgressWidgetView* view)
        : UnifyIconBubble(view), m_ProgressView(view)
    {}

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;
    void OnClose() override;
    virtual void LateTick(float dt);

protected:
    void Advance(float dt, float maxTime);

    IUnifyProgressWidgetView* m_ProgressView;
    Ptr<Para> m_AutoPara;
    float m_CurTime = 0;
};

/// The same, with a text and the whole seconds left.
class UnitfyProgressIconTxtBubbleAutoIncrement : public UnifyIconBubble
{
public:
    struct Para : UnifyIconTxtBubble::Para
    {
        float MaxTime = 0;
    };

    explicit UnitfyProgressIconTxtBubbleAutoIncrement(IUnifyProgressIconTxtWidgetView* view)
        : UnifyIconBubble(view), m_View(view)
    {}

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;
    void OnClose() override;
    void LateTick(float dt);

private:
    IUnifyProgressIconTxtWidgetView* m_View;
    Ptr<Para> m_AutoPara;
    float m_CurTime = 0;
};

} // namespace Q7::ScriptGame
