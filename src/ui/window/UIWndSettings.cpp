/*
 * Answers what a window's settings are, from one of two sources: the UIConfig on its root if there
 * is one, otherwise the window's own members. The config is found only when the root arrives, so
 * the same question can get another answer after loading. The choice is made for the whole config
 * and not field by field: a config with AddUIMask off wins over m_AddUIMask being true.
 */
#include "ui/window/UIConfig.h"
#include "ui/window/UIWnd.h"

namespace QEL::UI {

WndType UIWnd::GetWndType() const
{
    return m_Config ? m_Config->Basic.WndType : m_WndType;
}

ESortingOrder UIWnd::GetSortOrder() const
{
    return m_Config ? m_Config->Basic.SortingOrder : m_SortingOrder;
}

UICacheType UIWnd::GetCacheType() const
{
    return m_Config ? m_Config->Basic.CacheType : m_CacheType;
}

ScreenArea UIWnd::GetScreenArea() const
{
    return m_Config ? m_Config->Basic.ScreenArea : m_ScreenArea;
}

bool UIWnd::NeedPlayOpenAudio() const
{
    return m_Config ? m_Config->Audio.PlayOpenAudio : PlayOpenAudio;
}

bool UIWnd::NeedPlayCloseAudio() const
{
    return m_Config ? m_Config->Audio.PlayCloseAudio : PlayCloseAudio;
}

std::string UIWnd::GetOpenAudioName() const
{
    // An empty name in the config is returned as it is, with no fallback to the member.
    return m_Config ? m_Config->Audio.OpenAudioName : OpenAudioName;
}

std::string UIWnd::GetCloseAudioName() const
{
    return m_Config ? m_Config->Audio.CloseAudioName : CloseAudioName;
}

bool UIWnd::NeedAddUIMask() const
{
    return m_Config ? m_Config->Mask.AddUIMask : m_AddUIMask;
}

bool UIWnd::BlockClick() const
{
    return m_Config ? m_Config->Mask.BlockClick : m_BlockClick;
}

bool UIWnd::BlockDrag() const
{
    return m_Config ? m_Config->Mask.BlockDrag : m_BlockDrag;
}

bool UIWnd::ClickClose() const
{
    return m_Config ? m_Config->Mask.ClickClose : m_ClickClose;
}

bool UIWnd::DragClose() const
{
    return m_Config ? m_Config->Mask.DragClose : m_DragClose;
}

bool UIWnd::ClickThrough() const
{
    return m_Config ? m_Config->Mask.ClickThrough : m_MaskClickThrough;
}

bool UIWnd::NeedAddBlurPanel() const
{
    return m_Config ? m_Config->Mask.AddBlurPanel : m_AddBlurPanel;
}

float UIWnd::BlurPanelAlpha() const
{
    return m_Config ? m_Config->Mask.BlurPanelAlpha : m_BlurPanelAlpha;
}

void UIWnd::PlayShowAudio() const
{
    // The hook is called only if the setting allows it, so an override of the hook need not ask
    // again.
    if (NeedPlayOpenAudio()) {
        OnPlayWindowOpenAudio(m_WndType, GetOpenAudioName());
    }
}

void UIWnd::PlayHideAudio() const
{
    if (NeedPlayCloseAudio()) {
        OnPlayWindowCloseAudio(m_WndType, GetCloseAudioName());
    }
}

} // namespace QEL::UI
