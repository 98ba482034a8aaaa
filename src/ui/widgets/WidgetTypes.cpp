#include "ui/widgets/WidgetTypes.h"

#include "engine/reflect/Reflect.h"
#include "ui/widgets/buttons/BtnDropDown.h"
#include "ui/widgets/buttons/BtnGiftController.h"
#include "ui/widgets/buttons/ButtonScale.h"
#include "ui/widgets/buttons/DropDownList.h"
#include "ui/widgets/buttons/QELButton.h"
#include "ui/widgets/buttons/QELContainerItem.h"
#include "ui/widgets/buttons/QELSwitchButton.h"
#include "ui/widgets/buttons/QELSwitchButtonGroup.h"
#include "ui/widgets/buttons/UIAudio.h"
#include "ui/widgets/carousel/ScrollViewPro.h"
#include "ui/widgets/carousel/ScrollViewProDragItem.h"
#include "ui/widgets/carousel/ScrollViewProItem.h"
#include "ui/widgets/charts/CoordinateDecorator.h"
#include "ui/widgets/charts/QELCoordinate.h"
#include "ui/widgets/charts/QELLineGraph.h"
#include "ui/widgets/charts/RadarChart.h"
#include "ui/widgets/controls/QELContentSizeFitter.h"
#include "ui/widgets/controls/QELDropdown.h"
#include "ui/widgets/controls/QELDropdownTemple.h"
#include "ui/widgets/controls/QELInputField.h"
#include "ui/widgets/controls/QELInputFieldScaler.h"
#include "ui/widgets/controls/QELScrollBar.h"
#include "ui/widgets/controls/QELScrollRect.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/controls/QELSliderAudio.h"
#include "ui/widgets/controls/QELToggle.h"
#include "ui/widgets/controls/QELToggleExpand.h"
#include "ui/widgets/controls/QELTouchKeyBoard.h"
#include "ui/widgets/hitareas/Empty4Raycast.h"
#include "ui/widgets/hitareas/PolygonResponseCollider.h"
#include "ui/widgets/hitareas/QELMask.h"
#include "ui/widgets/hitareas/QELNonDrawingGraphic.h"
#include "ui/widgets/hitareas/QELRectMask2D.h"
#include "ui/widgets/hitareas/TouchIgnore.h"
#include "ui/widgets/images/ImageIndex.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/images/QELMirrorImage.h"
#include "ui/widgets/images/QELRawImage.h"
#include "ui/widgets/images/UISkewImage.h"
#include "ui/widgets/richtext/QELRichText.h"
#include "ui/widgets/richtext/QELSpriteAsset.h"
#include "ui/widgets/richtext/QELSpriteGraphic.h"
#include "ui/widgets/richtext/QELTextManager.h"
#include "ui/widgets/tabs/QELPageView.h"
#include "ui/widgets/tabs/QELTab.h"
#include "ui/widgets/tabs/QELTabGroup.h"
#include "ui/widgets/text/QELText.h"
#include "ui/widgets/text/UniformText.h"
#include "ui/widgets/video/QELVideoPlayer.h"

namespace QEL::UI {

namespace {

void RegisterImages()
{
    QELImage::RegisterType();
    QELMirrorImage::RegisterType();
    UISkewImage::RegisterType();
    Reflect<QELRawImage, RawImage>("QELRawImage");
    Reflect<QELVideoPlayer, Component>("QELVideoPlayer").Requires<RawImage>();
    Reflect<ImageIndex, Component>("ImageIndex").Field("LocalizationIndex", &ImageIndex::LocalizationIndex);
}

void RegisterTexts()
{
    QELText::RegisterType();
    UniformText::RegisterType();
    QELRichText::RegisterType();
    QELSpriteAsset::RegisterType();
    QELSpriteGraphic::RegisterType();
    QELTextManager::RegisterType();
}

void RegisterButtons()
{
    BtnDropDown::RegisterType();
    ButtonScale::RegisterType();
    DropDownList::RegisterType();
    QELButton::RegisterType();
    QELContainerItem::RegisterType();
    QELSwitchButton::RegisterType();
    UIAudio::RegisterType();
    Reflect<BtnGiftController, Component>("BtnGiftController").Requires<Button>();
    Reflect<QELSwitchButtonGroup, UiComponent>("QELSwitchButtonGroup")
        .Field("AllowAllSwitchOff", &QELSwitchButtonGroup::AllowAllSwitchOff);
}

void RegisterTabs()
{
    QELPageView::RegisterType();
    QELTab::RegisterType();
    QELTabGroup::RegisterType();
}

void RegisterControls()
{
    QELDropdownTemple::RegisterType();
    QELInputField::RegisterType();
    QELInputFieldScaler::RegisterType();
    QELScrollRect::RegisterType();
    QELSliderAudio::RegisterType();
    QELToggleExpand::RegisterType();
    QELTouchKeyBoard::RegisterType();
    Reflect<QELContentSizeFitter, ContentSizeFitter>("QELContentSizeFitter");
    Reflect<QELDropdown, Dropdown>("QELDropdown");
    Reflect<QELScrollBar, Scrollbar>("QELScrollBar");
    Reflect<QELSlider, Slider>("QELSlider").Field("PlayAudio", &QELSlider::PlayAudio);
    Reflect<QELToggle, Toggle>("QELToggle");
}

void RegisterCarousel()
{
    ScrollViewPro::RegisterType();
    ScrollViewProItem::RegisterType();
    Reflect<ScrollViewProDragItem, Component>("ScrollViewProDragItem").Field("Esv", &ScrollViewProDragItem::esv);
}

void RegisterCharts()
{
    CoordinateDecorator::RegisterType();
    QELCoordinate::RegisterType();
    QELLineGraph::RegisterType();
    RadarChart::RegisterType();
}

void RegisterHitAreas()
{
    PolygonResponseCollider::RegisterType();
    Reflect<Empty4Raycast, MaskableGraphic>("Empty4Raycast");
    Reflect<QELMask, StencilMask>("QELMask");
    Reflect<QELNonDrawingGraphic, Empty4Raycast>("QELNonDrawingGraphic");
    Reflect<QELRectMask2D, RectMask>("QELRectMask2D");
    Reflect<TouchIgnore, Component>("TouchIgnore").Field("IsEnable", &TouchIgnore::isEnable);
}

} // namespace

void RegisterWidgetTypes()
{
    RegisterImages();
    RegisterTexts();
    RegisterButtons();
    RegisterTabs();
    RegisterControls();
    RegisterCarousel();
    RegisterCharts();
    RegisterHitAreas();
}

} // namespace QEL::UI
