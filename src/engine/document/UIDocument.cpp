/*
 * Reads panel settings from JSON and puts a document on the screen. The constructor makes a node
 * with an overlay canvas, a scaler and a raycaster, then hangs the root element's node under it,
 * so what is added to the root is drawn through this canvas. The destructor destroys the canvas
 * node.
 */
#include "engine/document/UIDocument.h"

#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/FormatError.h"
#include "engine/host/Screen.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/events/CanvasRaycaster.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine::document {

PanelSettings PanelSettings::Parse(std::string_view json)
{
    const base::Json document = base::Json::Parse(json);
    PanelSettings settings;
    const std::string mode = document.Get("scaleMode").StringOr("ConstantPhysicalSize");
    if (mode != "ConstantPhysicalSize" && mode != "ConstantPixelSize") {
        throw base::FormatError("unknown scale mode of panel settings: " + mode);
    }
    settings.Mode = mode == "ConstantPixelSize" ? ScaleMode::ConstantPixelSize : ScaleMode::ConstantPhysicalSize;
    settings.ReferenceDpi = document.Get("referenceDpi").FloatOr(settings.ReferenceDpi);
    settings.SortingOrder = document.Get("sortingOrder").IntOr(settings.SortingOrder);
    // The density scales the design size in UIDocument's constructor, so 0 or less would leave the
    // scaler without a positive size to fit.
    if (settings.ReferenceDpi <= 0) {
        throw base::FormatError("the reference density of panel settings must be above 0");
    }
    return settings;
}

UIDocument::UIDocument(const PanelSettings& settings) : m_Settings(settings)
{
    m_Node = Node::Create("[UIDocument]");
    const base::Ref<Canvas> canvas = m_Node->AddComponent<Canvas>();
    canvas->SetMode(CanvasMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(settings.SortingOrder);
    // With a constant physical size a point is 1/ReferenceDpi of an inch. The game's design size stands for the screen,
    // at kScreenDpi, so a document keeps its size beside the game's windows on any window.
    const float pointsPerPixel =
        settings.Mode == PanelSettings::ScaleMode::ConstantPhysicalSize ? settings.ReferenceDpi / kScreenDpi : 1.0F;
    const base::Ref<CanvasScaler> scaler = m_Node->AddComponent<CanvasScaler>();
    // At 72 points per inch the factor is 72 / 96 = 0.75: 1000 design pixels become 750 points,
    // and a point covers 4/3 of a design pixel. ConstantPixelSize keeps one point per design
    // pixel.
    scaler->DesignSize =
        base::Vector2(static_cast<float>(Screen::kDesignWidth), static_cast<float>(Screen::kDesignHeight)) *
        pointsPerPixel;
    m_Node->AddComponent<CanvasRaycaster>();
    SceneManager::KeepAcrossLoads(m_Node);

    m_Root = base::New<VisualElement>("Root");
    m_Root->SetPickingMode(PickingMode::Ignore);
    const base::Ref<Node> root = m_Root->GetNode();
    root->SetParent(m_Node, false);
    // An element's node starts inactive and is switched on when a parent element takes it. The
    // root is hung by its node and has no parent element, so it is switched on by hand.
    root->SetActive(true);
    RectTransform::GetOrAdd(*root).Stretch();
}

UIDocument::~UIDocument()
{
    base::Guarded([this] { Destroy(m_Node); });
}

} // namespace engine::document
