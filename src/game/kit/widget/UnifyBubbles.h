#pragma once

#include "engine/streams/Disposable.h"
#include "game/kit/widget/WidgetModels.h"
#include "game/kit/widget/WidgetViewInterfaces.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Q7::ScriptGame {

/// The base of the presenters: it fills a view when the manager opens it, and can close itself.
class UnifyWidget : public Object, public IUnifyWidget, public IDeInit
{
public:
    void DeInit() override {}
    void OnOpen() override {}
    /// A class without a record of its own ignores the record.
    void OnOpen(const Ptr<IUnifyWidgetPara>& /*para*/) override {}
    void OnClose() override { m_CloseCb = {}; }
    void SetCloseCb(Action<> action) override { m_CloseCb = std::move(action); }
    void CloseSelf() const { m_CloseCb(); }

protected:
    Action<> m_CloseCb;
};

/// A widget that a tap can reach: the record's `ClickAction` runs.
class UnifyBubble : public UnifyWidget
{
public:
    struct Para : IUnifyWidgetPara
    {
        Action<> ClickAction;
    };

    explicit UnifyBubble(IWidgetClick* view);

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;
    /// Clears the record's `ClickAction`: the feature's record is the one held.
    void OnClose() override;
    void DeInit() override;

    const Ptr<Para>& CurrentPara() const { return m_Para; }

protected:
    /// The record as the class's own kind; none, after an error in the log, for another kind.
    template <class T>
    static Ptr<T> ParaAs(const Ptr<IUnifyWidgetPara>& para)
    {
        Ptr<T> typed = para.As<T>();
        if (para && !typed) {
            ReportWrongPara(para);
        }
        return typed;
    }
    static void ReportWrongPara(const Ptr<IUnifyWidgetPara>& para);

    engine::Disposable m_BubbleClickDis;
    Ptr<Para> m_Para;
};

/// A bubble that shows one icon, by display key.
class UnifyIconBubble : public UnifyBubble
{
public:
    struct Para : UnifyBubble::Para
    {
        std::int32_t Icon = 0;
        /// How wide an area takes the bubble's taps, in sizes of the bubble: more than 1 for one that moves fast.
        float Reach = 1;
    };

    explicit UnifyIconBubble(IUnifyIconWidgetView* view) : UnifyBubble(view), m_IconView(view) {}

    /// With `Icon` 0 the view keeps the icon that it shows.
    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;
    void DeInit() override;

protected:
    IUnifyIconWidgetView* m_IconView;
};

class UnifyIconTxtBubble : public UnifyIconBubble
{
public:
    struct Para : UnifyIconBubble::Para
    {
        std::string Txt;
    };

    explicit UnifyIconTxtBubble(IUnifyIconTxtWidgetView* view) : UnifyIconBubble(view), m_TxtView(view) {}

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;

private:
    IUnifyIconTxtWidgetView* m_TxtView;
};

/// Shows "current/maximum" of a model, and follows its changes.
class UnifyIconTxtGradeNumBubble : public UnifyIconBubble
{
public:
    UnifyIconTxtGradeNumBubble(IUnifyIconTxtWidgetView* view, const IUnifyGradeNumModel* model)
        : UnifyIconBubble(view), m_TxtView(view), m_Model(model)
    {}

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;
    void OnClose() override;
    void DeInit() override;

private:
    void ShowGrade() const;

    IUnifyIconTxtWidgetView* m_TxtView;
    const IUnifyGradeNumModel* m_Model;
    engine::Disposable m_CurrentChange;
    engine::Disposable m_MaxChange;
};

/// Shows how much of a resource the player owns against what is needed, red while it is too little.
class UnifyIconTextRssBubble : public UnifyBubble
{
public:
    struct Para : UnifyBubble::Para
    {
        std::int64_t RssId = 0;
        std::int64_t NeedCount = 0;
    };

    explicit UnifyIconTextRssBubble(IUnifyIconTxtWidgetView* view) : UnifyBubble(view), m_View(view) {}

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;
    void OnClose() override;
    void DeInit() override;

    /// "{owned}/{needed}", the owned part coloured.
    static std::string AmountText(std::int64_t owned, std::int64_t need);

private:
    void ShowAmount() const;

    IUnifyIconTxtWidgetView* m_View;
    Ptr<Para> m_RssPara;
};

class UnifyMultipleIconBubble : public UnifyBubble
{
public:
    struct Para : UnifyBubble::Para
    {
        std::vector<std::int32_t> Icons;
        /// Read by no presenter.
        bool IsJumpFadeIn = false;
    };

    explicit UnifyMultipleIconBubble(IUnifyMultipleIconWidgetView* view) : UnifyBubble(view), m_View(view) {}

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;

private:
    IUnifyMultipleIconWidgetView* m_View;
};

class UnifyMultipleIconTextBubble : public UnifyBubble
{
public:
    struct Para : UnifyBubble::Para
    {
        std::vector<std::int32_t> Icons;
        std::string Text;
    };

    explicit UnifyMultipleIconTextBubble(IUnifyMultipleIconTxtWidgetView* view) : UnifyBubble(view), m_View(view) {}

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;

private:
    IUnifyMultipleIconTxtWidgetView* m_View;
};

/// Two or more texts; no taps.
class UnifyMultipleTxtBubble : public UnifyWidget
{
public:
    struct Para : IUnifyWidgetPara
    {
        std::vector<std::string> Texts;
    };

    explicit UnifyMultipleTxtBubble(IUnifyMultipleTxtWidgetView* view) : m_View(view) {}

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;
    void DeInit() override { m_View = nullptr; }

private:
    IUnifyMultipleTxtWidgetView* m_View;
};

/// One text; no taps.
class UnifyTxtBubble : public UnifyWidget
{
public:
    struct Para : IUnifyWidgetPara
    {
        std::string Txt;
    };

    explicit UnifyTxtBubble(IUnifySetTxtWidgetView* view) : m_View(view) {}

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;
    void DeInit() override { m_View = nullptr; }

private:
    IUnifySetTxtWidgetView* m_View;
};

/// The sprite of a display key's icon.
Ptr<engine::Sprite> LoadIconSprite(std::int32_t displayKey);

} // namespace Q7::ScriptGame
