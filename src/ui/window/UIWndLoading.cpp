/*
 * Brings a window from its class to a finished node tree. Load takes the root it already has, one
 * supplied in InitData, or a prefab named by the view; the root's components are then cached,
 * mask, blur and canvas are set up, eager containers are loaded, and FinishLoad binds the view and
 * runs the hooks. The completion receives the window on success and null on failure. If the window
 * starts dying during a wait, the load stops without calling it.
 */
#include "base/log/Log.h"
#include "base/log/StackTrace.h"
#include "core/app/GameConfig.h"
#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Destroy.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/CanvasRaycaster.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/mask/QELUIMaskLayer.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/root/UIRootMgr.h"
#include "ui/window/UIConfig.h"
#include "ui/window/UIWnd.h"
#include "ui/window/WndMgr.h"

namespace QEL::UI {

// With UIResRoot as the root, "Bag" becomes the root followed by "Bag.prefab". A name that already
// starts with the root does not get it twice, and one that ends in ".prefab" is returned
// unchanged, without the root being added.
std::string UIWnd::GetUIPrefabPath(std::string_view name)
{
    constexpr std::string_view kExtension = ".prefab";
    if (name.ends_with(kExtension)) {
        return std::string(name);
    }
    return Concat(name.starts_with(GameConfig::UIResRoot) ? std::string() : GameConfig::UIResRoot, name, kExtension);
}

std::string UIWnd::TemplateName() const
{
    // Can be asked before Load: a view is then created just for this answer and not kept.
    const Ptr<UIView> view = m_View ? m_View : CreateView();
    return view ? view->AssetPathOr(assetPath) : assetPath;
}

void UIWnd::Load(Completion onComplete)
{
    // A window that has its root completes inside this call, so callers must have their state
    // ready before calling Load.
    if (gameObject) {
        m_IsLoaded = true;
        onComplete(this);
        return;
    }
    m_IsLoaded = false;
    if (!m_View) {
        m_View = CreateView();
    }
    if (!m_View) {
        D::I().Warning("UI {0} 没有绑定UIView", Name);
    }
    if (InitData && InitData->gameObject) {
        // A supplied node stays under the parent it has; only a root loaded from a prefab is moved
        // to UIRoot.
        OnGameObjectLoaded(InitData->gameObject, false, std::move(onComplete));
        return;
    }

    const std::string name = TemplateName();
    const std::string path = GetUIPrefabPath(name);
    if (name.empty()) {
        D::Error("UI {0} 的View内部assetPath是空的", Name);
        onComplete(nullptr);
    } else if (!ResourceMgr::Exists(path)) {
        D::Error("UI {0} fullResPath does not exist! {1}", Name, path);
        onComplete(nullptr);
    } else {
        LoadRoot(path, std::move(onComplete));
    }
}

Task<> UIWnd::LoadRoot(std::string path, Completion onComplete)
{
    Ref<Node> root;
    try {
        root = SyncLoad ? ResourceMgr::LoadGameObject(path) : co_await ResourceMgr::LoadGameObjectAsync(path);
    } catch (...) {
        D::Exception();
    }

    // A window destroyed meanwhile would take a root that nothing shows or frees.
    if (m_IsDying) {
        ResourceMgr::Unload(root);
    } else if (!root) {
        D::Error(SyncLoad ? "UI {0} SyncLoad go == null, fullResPath: {1}"
                          : "UI {0} ASyncLoad go == null, fullResPath: {1}",
                 Name, path);
        onComplete(nullptr);
    } else {
        co_await OnGameObjectLoaded(root, true, std::move(onComplete));
    }
}

Task<> UIWnd::OnGameObjectLoaded(Ref<Node> root, bool setParent, Completion onComplete)
{
    gameObject = root;
    // The settings getters answer from this component once it is set, so it has to be fetched
    // before the mask and blur questions below.
    m_Config = root->GetComponent<UIConfig>();
    rectTransform = root->GetComponent<RectTransform>();
    canvas = root->GetComponent<Canvas>();
    raycaster = root->GetComponent<CanvasRaycaster>();
    animation = root->GetComponent<ClipPlayer>();
    if (setParent) {
        root->SetParent(UIRootMgr::I().UIRoot, false);
    }
    root->Name += " [" + Name + "]";
    // Set before the hooks run, because GetChild turns down named paths until then.
    m_IsLoaded = true;

    if (NeedAddUIMask()) {
        InitUIMask();
    }
    if (NeedAddBlurPanel()) {
        // Not awaited: the blur panel may wait a frame while the rest of the load goes on.
        InitUIBlur();
    }
    InitCanvas();

    co_await LoadAllContainer();
    if (!m_IsDying) {
        FinishLoad(onComplete);
    }
}

void UIWnd::InitUIMask()
{
    const Ref<Node> node = Node::Create(std::string(QELUIMaskLayer::kNodeName), gameObject);
    const Ref<QELUIMaskLayer> layer = node->AddComponent<QELUIMaskLayer>();
    node->GetComponent<EventTriggerListener>()->clickThrough = ClickThrough();
    layer->SetBlockClick(BlockClick());
    layer->BlockDrag = BlockDrag();
    if (ClickClose() || DragClose()) {
        // The mask has to receive pointer input if a click or drag on it is to close the window.
        layer->RaycastTarget = true;
    }
}

Task<> UIWnd::InitUIBlur()
{
    const std::string path = OnGetBlurAssetPath();
    if (path.empty()) {
        D::I().Warning("[UIBase] please implement OnGetBlurAssetPath");
        co_return;
    }
    const Ref<Node> panel = ResourceMgr::LoadGameObject(path);
    if (!panel) {
        co_return;
    }
    panel->SetParent(gameObject, false);
    panel->SetAsFirstSibling();
    if (const float alpha = BlurPanelAlpha(); alpha >= 0) {
        const Ref<Image> image = panel->GetComponent<Image>();
        Color color = image->GetColor();
        // Accepts both scales: 0.5 is used as it is, while 128 becomes 128 / 255, about 0.5.
        // Exactly 1 means fully opaque, and a negative value leaves the prefab's colour alone.
        color.a = alpha > 1 ? alpha / 255 : alpha;
        image->SetColor(color);
    }

    // A panel that captures the screen must not find the window on it.
    if (canvas) {
        canvas->SetPlaneDistance(HiddenZValue);
        co_await NextFrame();
    }
    // Checked again, as the canvas may have gone during the frame.
    if (canvas) {
        canvas->SetPlaneDistance(ShownZValue);
    }
}

void UIWnd::InitCanvas()
{
    if (canvas) {
        canvas->SetMode(CanvasMode::ScreenSpaceCamera);
        canvas->SetCamera(WndMgr::UICamera());
    }
}

void UIWnd::FinishLoad(const Completion& onComplete)
{
    try {
        if (m_View) {
            m_View->BindGameObject(gameObject);
            OnViewChanged(m_View);
        }
        OnLoad();
        // Runs over a copy, since a hook may register containers meanwhile. Panels without a root,
        // such as lazy ones not yet asked for, are passed over.
        for (const ContainerEntry& entry : std::vector(m_Containers)) {
            if (entry.View && entry.View->Root) {
                entry.Ctrl->OnContainerLoaded(entry.View, InitData);
            }
        }
    } catch (...) {
        D::Error("OnLoadMenu error !: {0}{1}", Name, base::StackTrace());
        D::Error("{0}", DescribeException(std::current_exception()));
        onComplete(nullptr);
        UILoaded();
        return;
    }
    UILoaded();
    onComplete(this);
}

void UIWnd::UpdateCanvasOrder()
{
    if (!canvas) {
        return;
    }
    // Even for `Auto`, so that the window's old order no longer counts as taken.
    canvas->SetSortingOrder(static_cast<int>(GetSortOrder()));
    if (GetSortOrder() == ESortingOrder::Auto) {
        canvas->SetSortingOrder(WndMgr::NextOrder());
    }
}

} // namespace QEL::UI
