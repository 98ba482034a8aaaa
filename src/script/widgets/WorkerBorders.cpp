/*
 * Switches the parts of worker frames on and off to match what a slot holds. Each state method of
 * UIWorkerBorder sets the icon, plus and lock together, so states can follow one another in any
 * order. The buff frames build on UIWorkerBuffLines and add their own corner, selection or arrow
 * marks, mostly through the null-tolerant helper Show.
 */
#include "script/widgets/WorkerBorders.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"

namespace Q7::ScriptCore {
namespace {

// Lets a template leave out optional nodes: a null node is skipped.
void Show(const Ref<Node>& node, bool show)
{
    if (node) {
        node->SetActive(show);
    }
}

} // namespace

void UIWorkerBorder::RegisterType()
{
    Reflect<UIWorkerBorder, Component>("UIWorkerBorder")
        .Field("Bg", &UIWorkerBorder::Bg)
        .Field("HeadIcon", &UIWorkerBorder::HeadIcon)
        .Field("LockGo", &UIWorkerBorder::LockGo)
        .Field("PlusGo", &UIWorkerBorder::PlusGo)
        .Field("DefaultBg", &UIWorkerBorder::DefaultBg);
}

// Leaves Bg alone, so a background given through SetBg stays. HeadIcon must be set on the
// template, as it is used without a check.
void UIWorkerBorder::SetIconState(const Ptr<Sprite>& sprite)
{
    HeadIcon->GetNode()->SetActive(true);
    HeadIcon->SetSprite(sprite);
    Show(PlusGo, false);
    Show(LockGo, false);
}

void UIWorkerBorder::SetEmptyState()
{
    // Goes back to the default, as the slot may still carry a background from SetBg for an earlier
    // worker.
    Bg->SetSprite(DefaultBg);
    HeadIcon->GetNode()->SetActive(false);
    Show(PlusGo, true);
    Show(LockGo, false);
}

void UIWorkerBorder::SetLockState()
{
    Bg->SetSprite(DefaultBg);
    HeadIcon->GetNode()->SetActive(false);
    Show(PlusGo, false);
    Show(LockGo, true);
}

void UIWorkerBorder::SetBg(const Ptr<Sprite>& sprite)
{
    Bg->SetSprite(sprite);
}

// Each line is judged on its own: with "+5" and an empty second text, the first icon shows and the
// second hides. An empty text is still written, which clears the line left by an earlier worker.
void UIWorkerBuffLines::SetBuffTxt(const std::string& txt1, const std::string& txt2) const
{
    Show(BuffIcon1, !txt1.empty());
    Show(BuffIcon2, !txt2.empty());
    if (BuffTxt1) {
        BuffTxt1->SetText(txt1);
    }
    if (BuffTxt2) {
        BuffTxt2->SetText(txt2);
    }
}

void UIWorkerBuffLines::RegisterType()
{
    Reflect<UIWorkerBuffLines, Component>("UIWorkerBuffLines")
        .Field("WorkerBorder", &UIWorkerBuffLines::WorkerBorder)
        .Field("BuffTxt1", &UIWorkerBuffLines::BuffTxt1)
        .Field("BuffTxt2", &UIWorkerBuffLines::BuffTxt2)
        .Field("BuffIcon1", &UIWorkerBuffLines::BuffIcon1)
        .Field("BuffIcon2", &UIWorkerBuffLines::BuffIcon2);
}

void UIWorkerBorderBuff::RegisterType()
{
    Reflect<UIWorkerBorderBuff, UIWorkerBuffLines>("UIWorkerBorderBuff").Field("Corner", &UIWorkerBorderBuff::Corner);
}

void UIWorkerBorderBuff::DisplayCorner(bool display) const
{
    Show(Corner, display);
}

void UIWorkerBorderCircleBuff::RegisterType()
{
    Reflect<UIWorkerBorderCircleBuff, UIWorkerBuffLines>("UIWorkerBorderCircleBuff")
        .Field("Corner", &UIWorkerBorderCircleBuff::Corner)
        .Field("Select", &UIWorkerBorderCircleBuff::Select)
        .Field("CornerChange", &UIWorkerBorderCircleBuff::CornerChange)
        .Field("CornerDel", &UIWorkerBorderCircleBuff::CornerDel);
}

void UIWorkerBorderCircleBuff::ShowCorner(const Ptr<Sprite>& sprite) const
{
    // The sprite is set before the node is activated, so the corner does not appear with the
    // previous mark.
    Corner->SetSprite(sprite);
    Corner->GetNode()->SetActive(true);
}

void UIWorkerBorderCircleBuff::SetCornerEmpty() const
{
    // Only hides the corner; the sprite stays until ShowCorner replaces it.
    Corner->GetNode()->SetActive(false);
}

void UIWorkerBorderCircleBuff::DisplaySelect(bool display) const
{
    Show(Select, display);
}

void UIWorkerCompareBorderItem::RegisterType()
{
    Reflect<UIWorkerCompareBorderItem, UIWorkerBuffLines>("UIWorkerCompareBorderItem")
        .Field("Arrow1", &UIWorkerCompareBorderItem::Arrow1)
        .Field("Arrow2", &UIWorkerCompareBorderItem::Arrow2);
}

// Sets both arrows on each call, and independently of the buff texts, which SetBuffTxt handles.
void UIWorkerCompareBorderItem::DisplayArrow(bool arrow1, bool arrow2) const
{
    Show(Arrow1, arrow1);
    Show(Arrow2, arrow2);
}

} // namespace Q7::ScriptCore
