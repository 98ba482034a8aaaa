/*
 * Presenters that copy a record's icons, texts and amounts into a view when a widget opens.
 * Tappable ones subscribe to the view's clicks once, at construction, and look up the current
 * record at each tap, so one presenter can serve many openings. Each override of `OnOpen` in a
 * tappable class first runs its base's, which stores the record, and then casts the record to its
 * own kind. Listeners for changing numbers last from open to close, while the click subscription
 * lasts until `DeInit`.
 */
#include "game/kit/widget/UnifyBubbles.h"

#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/text/NumberFormat.h"
#include "core/values/TypeName.h"
#include "engine/render/Sprite.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "protocol/messages/asset.h"

#include <algorithm>

namespace Q7::ScriptGame {

Ptr<Sprite> LoadIconSprite(std::int32_t displayKey)
{
    return ResourceMgr::LoadResource<Sprite>(ToDisplayKeyAssetPath(displayKey, DisplayKeyType::Icon));
}

namespace {

// Gives one entry per key in the same order, duplicates included, so a sprite's position matches
// its key's.
std::vector<Ptr<Sprite>> LoadIconSprites(const std::vector<std::int32_t>& displayKeys)
{
    std::vector<Ptr<Sprite>> sprites;
    sprites.reserve(displayKeys.size());
    for (const std::int32_t key : displayKeys) {
        sprites.push_back(LoadIconSprite(key));
    }
    return sprites;
}

} // namespace

UnifyBubble::UnifyBubble(IWidgetClick* view)
{
    if (const engine::Observable<>* clicks = view ? view->OnClick() : nullptr) {
        m_BubbleClickDis = clicks->Subscribe(this, [this] {
            // The subscription outlives each opening, so a tap that comes after `OnClose` finds no
            // record and does nothing.
            if (m_Para) {
                m_Para->ClickAction();
            }
        });
    }
}

void UnifyBubble::ReportWrongPara(const Ptr<IUnifyWidgetPara>& para)
{
    // `para` must not be null here. `typeid` on a reference to a polymorphic object gives the
    // dynamic type, so the log names the record's real class.
    const IUnifyWidgetPara& record = *para;
    D::Error("A widget was opened with a record of the wrong kind: {0}", SimpleTypeName(typeid(record)));
}

void UnifyBubble::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    m_Para = ParaAs<Para>(para);
}

void UnifyBubble::OnClose()
{
    // The record is shared with the feature that made it, so emptying the action here releases
    // what it captured even if the feature keeps the record. To open with the same record again,
    // the action must be set again.
    if (m_Para) {
        m_Para->ClickAction = {};
    }
    m_Para = nullptr;
}

void UnifyBubble::DeInit()
{
    m_BubbleClickDis.Dispose();
}

void UnifyIconBubble::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    UnifyBubble::OnOpen(para);
    // `Para` is this class's own record here. A plain `UnifyBubble::Para` passes the base's cast
    // but fails this one: the tap still works, the icon stays and the error is logged.
    const Ptr<Para> icon = ParaAs<Para>(para);
    if (icon && icon->Icon != 0) {
        m_IconView->SetIcon(LoadIconSprite(icon->Icon));
    }
    // A pooled view keeps the last reach it was given.
    m_IconView->SetReach(icon ? icon->Reach : 1);
}

void UnifyIconBubble::DeInit()
{
    UnifyBubble::DeInit();
    m_IconView = nullptr;
}

void UnifyIconTxtBubble::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    UnifyIconBubble::OnOpen(para);
    if (const Ptr<Para> text = ParaAs<Para>(para)) {
        m_TxtView->SetTxt(text->Txt);
    }
}

// The text comes from the model, not from the record. It is shown once before subscribing, and a
// model that offers no change stream keeps that first text.
void UnifyIconTxtGradeNumBubble::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    UnifyIconBubble::OnOpen(para);
    ShowGrade();
    if (const engine::Observable<int>* current = m_Model->OnCurrentNumChange()) {
        m_CurrentChange = current->Subscribe(this, [this](int) { ShowGrade(); });
    }
    if (const engine::Observable<int>* max = m_Model->OnMaxNumChange()) {
        m_MaxChange = max->Subscribe(this, [this](int) { ShowGrade(); });
    }
}

// Reads both numbers afresh whichever of them changed, so the handlers can ignore the value they
// are given. A current 3 of a maximum 10 shows as 3/10.
void UnifyIconTxtGradeNumBubble::ShowGrade() const
{
    m_TxtView->SetTxt(Format("{0}/{1}", m_Model->GetCurrentNum(), m_Model->GetMaxNum()));
}

// Each opening subscribes anew, so the old subscriptions end here. Otherwise a closed, pooled
// bubble would go on writing to its view.
void UnifyIconTxtGradeNumBubble::OnClose()
{
    m_CurrentChange.Dispose();
    m_MaxChange.Dispose();
    UnifyIconBubble::OnClose();
}

void UnifyIconTxtGradeNumBubble::DeInit()
{
    UnifyIconBubble::DeInit();
    m_CurrentChange.Dispose();
    m_MaxChange.Dispose();
    m_Model = nullptr;
}

std::string UnifyIconTextRssBubble::AmountText(std::int64_t owned, std::int64_t need)
{
    // The comparison is strict: 3 owned of 5 needed is coloured ff563f, while 5 of 5 is already
    // ffffff. The colour ends before the slash, so the needed amount keeps the view's own.
    return Concat("<color=#", owned < need ? "ff563f" : "ffffff", ">", Common::FormatNumberThousands(owned),
                  "</color>/", Common::FormatNumberThousands(need));
}

void UnifyIconTextRssBubble::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    UnifyBubble::OnOpen(para);
    m_RssPara = ParaAs<Para>(para);
    if (!m_RssPara) {
        return;
    }
    // One event can carry several changed assets, so the text is rebuilt only when this bubble's
    // resource is among them.
    EventMgr::I().RegisterEvent(this, [this](const TEventPlayerAssetChange& event) {
        if (m_RssPara && std::ranges::any_of(event.ChangeAssets, [this](const Ptr<cspb::Asset>& asset) {
                return asset->ID == m_RssPara->RssId;
            })) {
            ShowAmount();
        }
    });
    // The event reports only later changes, so the amount at opening has to be shown here.
    ShowAmount();
    if (const Ptr<XCfg::Asset> row = ConfigUtil::GetAssetConfig(m_RssPara->RssId).first) {
        m_View->SetIcon(LoadIconSprite(row->Displaykey));
    }
}

// Needs `m_RssPara` set, which both callers ensure. A resource with no entry for the player counts
// as 0 owned.
void UnifyIconTextRssBubble::ShowAmount() const
{
    const Ptr<cspb::Asset> owned = PlayerAssetMgr::I().GetPlayerRss(m_RssPara->RssId);
    m_View->SetTxt(AmountText(owned ? owned->val : 0, m_RssPara->NeedCount));
}

void UnifyIconTextRssBubble::OnClose()
{
    EventMgr::I().UnregisterEvent<TEventPlayerAssetChange>(this);
    m_RssPara = nullptr;
    UnifyBubble::OnClose();
}

void UnifyIconTextRssBubble::DeInit()
{
    UnifyBubble::DeInit();
    EventMgr::I().UnregisterEvent(this);
    m_View = nullptr;
}

void UnifyMultipleIconBubble::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    UnifyBubble::OnOpen(para);
    if (const Ptr<Para> icons = ParaAs<Para>(para)) {
        m_View->SetIcons(LoadIconSprites(icons->Icons));
    }
}

void UnifyMultipleIconTextBubble::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    UnifyBubble::OnOpen(para);
    // This record extends `UnifyBubble::Para`, so the base has already taken the tap action from
    // the same object.
    if (const Ptr<Para> icons = ParaAs<Para>(para)) {
        m_View->SetIcons(LoadIconSprites(icons->Icons));
        m_View->SetTxt(icons->Text);
    }
}

// Casts directly, since `ParaAs` belongs to `UnifyBubble` and this class does not derive from it.
// A record of another kind is passed over without a log, and the view keeps its texts.
void UnifyMultipleTxtBubble::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    if (const Ptr<Para> texts = para.As<Para>()) {
        m_View->SetTexts(texts->Texts);
    }
}

void UnifyTxtBubble::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    if (const Ptr<Para> text = para.As<Para>()) {
        m_View->SetTxt(text->Txt);
    }
}

} // namespace Q7::ScriptGame
