/*
 * Makes a window's settings known to reflection, so that they can be reached by name. The three
 * groups are registered first, then the component that holds one of each. A new member of a group
 * stays unknown to reflection until it gets a line here.
 */
#include "ui/window/UIConfig.h"

#include "engine/reflect/Reflect.h"

namespace QEL::UI {

void UIConfig::RegisterType()
{
    // The registered names of the groups differ from those of their structs, while the field names
    // match the members.
    Reflect<BasicSet>("UIConfigBasic")
        .Field("WndType", &BasicSet::WndType)
        .Field("SortingOrder", &BasicSet::SortingOrder)
        .Field("CacheType", &BasicSet::CacheType)
        .Field("ScreenArea", &BasicSet::ScreenArea);
    Reflect<AudioSet>("UIConfigAudio")
        .Field("PlayOpenAudio", &AudioSet::PlayOpenAudio)
        .Field("OpenAudioName", &AudioSet::OpenAudioName)
        .Field("PlayCloseAudio", &AudioSet::PlayCloseAudio)
        .Field("CloseAudioName", &AudioSet::CloseAudioName);
    Reflect<MaskSet>("UIConfigMask")
        .Field("AddUIMask", &MaskSet::AddUIMask)
        .Field("BlockClick", &MaskSet::BlockClick)
        .Field("BlockDrag", &MaskSet::BlockDrag)
        .Field("ClickClose", &MaskSet::ClickClose)
        .Field("DragClose", &MaskSet::DragClose)
        .Field("ClickThrough", &MaskSet::ClickThrough)
        .Field("AddBlurPanel", &MaskSet::AddBlurPanel)
        .Field("BlurPanelAlpha", &MaskSet::BlurPanelAlpha);
    Reflect<UIConfig, Component>("UIConfig")
        .Field("Basic", &UIConfig::Basic)
        .Field("Audio", &UIConfig::Audio)
        .Field("Mask", &UIConfig::Mask);
}

} // namespace QEL::UI
