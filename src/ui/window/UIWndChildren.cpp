/*
 * Gives a window access to the nodes under its root by path: finding, showing or hiding them,
 * setting text, and attaching pointer handlers. The path-based methods resolve through GetChild,
 * which refuses a non-empty path until the window is loaded, so they depend on m_IsLoaded and
 * gameObject. The static overloads take a node directly and need no window. A failed lookup is
 * reported to the log in most cases, and the call then changes nothing.
 */
#include "core/log/D.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/helpers/Nodes.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/pointer/EventTriggerListenerWithoutDrag.h"
#include "ui/window/UIWnd.h"

namespace QEL::UI {
namespace {

constexpr std::string_view kNoChild = "Failed to fetch child: {0}, window {1} is not loaded";
constexpr std::string_view kNoListener = "[UIBase] Failed to find EventTriggerListener on {0}.";

} // namespace

Ref<Node> UIWnd::GetChild(std::string_view path, bool fuzzy) const
{
    // An empty path passes this check even before the load and is left to the helper, whereas a
    // named child needs the root that loading brings.
    if (!path.empty() && !m_IsLoaded) {
        D::I().Log(kNoChild, path, Name);
        return nullptr;
    }
    return UIHelper::GetChild(gameObject, path, fuzzy);
}

Ref<Node> UIWnd::RequireChild(std::string_view path) const
{
    const Ref<Node> child = GetChild(path);
    D::I().Assert(static_cast<bool>(child), "Child not found: {0}.", path);
    return &*child;
}

void UIWnd::ShowChild(std::string_view path, bool show) const
{
    if (path.empty() || !m_IsLoaded) {
        return;
    }
    if (const Ref<Node> child = GetChild(path)) {
        child->SetActive(show);
    } else {
        D::I().Log(kNoChild, path, Name);
    }
}

void UIWnd::SetText(std::string_view childPath, std::string content) const
{
    const Ref<Text> text = UIHelper::GetComponent<Text>(GetChild(childPath));
    D::I().Assert(static_cast<bool>(text), "[UIBase] Failed to GetComponent Text in {0}", childPath);
    // Tested again after the assert, so that a missing Text is not dereferenced if the assert
    // returns.
    if (text) {
        text->SetText(std::move(content));
    }
}

// Returns the node that carries the listener, or null if the path or its listener is missing; in
// that case the handler is dropped.
Ref<Node> UIWnd::AddListener(EventTriggerType eventType, std::string_view childPath, PointerHandler handler) const
{
    const auto listener = UIHelper::GetComponent<EventTriggerListener>(GetChild(childPath));
    D::I().Assert(static_cast<bool>(listener), kNoListener, childPath);
    if (!listener) {
        return nullptr;
    }
    listener->AddListener(eventType, std::move(handler));
    return listener->GetNode();
}

void UIWnd::RemoveListener(EventTriggerType eventType, std::string_view childPath) const
{
    if (const auto listener = UIHelper::GetComponent<EventTriggerListener>(GetChild(childPath))) {
        listener->RemoveListener(eventType);
    } else {
        D::I().Warning(kNoListener, childPath);
    }
}

void UIWnd::AddListener(EventTriggerType eventType, const Ref<Node>& node, PointerHandler handler, bool isOneAdd)
{
    // The full listener is preferred, and the one without drag is tried only when the node lacks
    // it. With isOneAdd the older handlers go first, so the new one replaces them and does not run
    // beside them.
    if (const auto listener = node->GetComponent<EventTriggerListener>()) {
        if (isOneAdd) {
            listener->RemoveAllListener();
        }
        listener->AddListener(eventType, std::move(handler));
    } else if (const auto dragless = node->GetComponent<EventTriggerListenerWithoutDrag>()) {
        if (isOneAdd) {
            // Handlers are removed here type by type, so a handler of a type outside these three
            // would stay.
            for (const auto type : {EventTriggerType::Up, EventTriggerType::Down, EventTriggerType::Click}) {
                dragless->RemoveListener(type);
            }
        }
        dragless->AddListener(eventType, std::move(handler));
    } else {
        D::I().Warning(kNoListener, node->Name);
    }
}

void UIWnd::RemoveListener(EventTriggerType eventType, const Ref<Node>& node)
{
    if (const auto listener = node->GetComponent<EventTriggerListener>()) {
        listener->RemoveListener(eventType);
    } else {
        D::I().Warning(kNoListener, node->Name);
    }
}

void UIWnd::SetClickPrediction(const Ref<Node>& node, TriggerPredictor prediction, bool blockEventHandler)
{
    // The lookup goes through UIHelper and not through the node, because the path overload can
    // pass on a null from GetChild. A node without a listener is skipped silently.
    if (const auto listener = UIHelper::GetComponent<EventTriggerListener>(node)) {
        listener->SetTriggerPrediction(EventTriggerType::Click, std::move(prediction), blockEventHandler);
    }
}

void UIWnd::SetClickPrediction(std::string_view childPath, TriggerPredictor prediction, bool blockEventHandler) const
{
    SetClickPrediction(GetChild(childPath), std::move(prediction), blockEventHandler);
}

Ref<RectTransform> UIWnd::TryGetFocusListItemById(const std::string& /*listPath*/, int /*targetCfgId*/)
{
    return nullptr;
}

} // namespace QEL::UI
