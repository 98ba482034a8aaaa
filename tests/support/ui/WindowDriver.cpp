/*
 * Looks windows up by name in the window manager and works their nodes with a finger. The static
 * queries read the state as it stands and step no frame, so a test that has changed something runs
 * a frame or WaitFor first. Tap checks where the touch would land before the finger goes down.
 */
#include "support/ui/WindowDriver.h"

#include "base/text/Format.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/helpers/Nodes.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <stdexcept>

namespace test {

using namespace engine;
using namespace QEL::UI;

// `Thumb` is declared before `m_StepFrame` and so is initialised first, with a copy; in the other
// order it would copy a function already moved from.
WindowDriver::WindowDriver(std::function<void()> stepFrame) : Thumb(stepFrame), m_StepFrame(std::move(stepFrame)) {}

bool WindowDriver::IsShown(const std::string& window)
{
    const Ptr<UIWnd> ui = WndMgr::Get(window);
    return ui && ui->IsRenderShown();
}

void WindowDriver::WaitFor(const std::string& window) const
{
    constexpr int kMaxFrames = 3000;
    // A window that is already shown skips the loop and gets just the two frames below it. One
    // that stays away throws after 3000 frames.
    for (int frame = 0; !IsShown(window); ++frame) {
        if (frame == kMaxFrames) {
            throw std::runtime_error(Format("the window {0} does not open", window));
        }
        m_StepFrame();
    }
    // A window with a blur panel stays out of view for one frame.
    m_StepFrame();
    m_StepFrame();
}

Ref<Node> WindowDriver::Find(const std::string& window, const std::string& path)
{
    const Ptr<UIWnd> ui = WndMgr::Get(window);
    if (!ui) {
        throw std::runtime_error(Format("the window {0} is not open", window));
    }
    Ref<Node> node = UIHelper::GetChild(ui->gameObject, path);
    if (!node) {
        throw std::runtime_error(Format("the window {0} has no node \"{1}\"", window, path));
    }
    return node;
}

bool WindowDriver::IsVisible(const std::string& window, const std::string& path)
{
    // A window that is not shown gives false, but a wrong path in a shown one still throws, so a
    // misspelt node does not pass for a hidden one.
    return IsShown(window) && Find(window, path)->ActiveInHierarchy();
}

std::string WindowDriver::Text(const std::string& window, const std::string& path)
{
    return Find(window, path)->GetComponentInChildren<engine::Text>()->GetText();
}

std::vector<std::string> WindowDriver::OverflowingTexts(const std::string& window)
{
    // A little slack for the line height's rounding.
    constexpr float kSlack = 4;
    const Ptr<UIWnd> ui = WndMgr::Get(window);
    if (!ui) {
        throw std::runtime_error(Format("the window {0} is not open", window));
    }
    std::vector<std::string> paths;
    for (const Ref<engine::Text>& text : ui->gameObject->GetComponentsInChildren<engine::Text>(false)) {
        const std::vector<LineInfo>& lines = text->Generator().Lines();
        // Without lines there is no front or back to measure.
        if (lines.empty() || text->GetText().empty()) {
            continue;
        }
        // Tops fall from line to line, so the height runs from the first top to the last line's
        // bottom. Three lines of 30 with tops at 0, -30 and -60 give 0 - (-60 - 30) = 90.
        const float height = lines.front().Top - (lines.back().Top - lines.back().Height);
        // The lines are measured in pixels and the rectangle in units, hence the factor. A
        // rectangle of 50 units at one pixel each has room for 50, so a height of 90 is over 54
        // and is reported.
        const float room = RectTransform::GetOrAdd(*text->GetNode()).Size().y * text->PixelsPerUnit();
        if (height > room + kSlack) {
            paths.push_back(text->GetNode()->Path());
        }
    }
    return paths;
}

std::vector<std::string> WindowDriver::ShownTexts(const std::string& window)
{
    std::vector<std::string> texts;
    const Ptr<UIWnd> ui = WndMgr::Get(window);
    if (!ui || !ui->IsLogicShown()) {
        return texts;
    }
    for (const Ref<QELText>& text : ui->gameObject->GetComponentsInChildren<QELText>()) {
        if (text->GetNode()->ActiveInHierarchy() && !text->GetText().empty()) {
            texts.push_back(text->GetText());
        }
    }
    return texts;
}

Ref<Node> WindowDriver::HitAt(Vector2 point)
{
    const std::vector<PointerHit> hits = EventSystem::Current()->RaycastAll(point);
    // The first hit is the one in front, which takes the touch.
    return hits.empty() ? nullptr : hits.front().Target;
}

void WindowDriver::Tap(const Ref<Node>& node)
{
    if (!node->ActiveInHierarchy()) {
        throw std::runtime_error(Format("{0} is switched off", node->Path()));
    }
    // The layout is brought up to date before the centre is taken; otherwise a node that moved
    // since the last frame would be tapped at its old place.
    Canvas::ForceUpdateAll();
    const Vector2 point = ScreenCentreOf(node);
    // A label that takes no touches is tapped through the button around it.
    const Ref<Node> hit = HitAt(point);
    if (!hit || !(hit->IsChildOf(node) || node->IsChildOf(hit))) {
        throw std::runtime_error(Format("a tap on {0} lands on {1}", node->Path(), hit ? hit->Path() : "nothing"));
    }
    Thumb.Tap(point);
}

} // namespace test
