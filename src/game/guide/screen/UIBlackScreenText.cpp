/*
 * Plays one line of text on a black screen in three awaited phases. Enter blanks the text and runs
 * the shared black fade, Playing fades the line in and holds it, and Exit runs the shared fade
 * out. Each phase takes its own StillCurrent() check.
 */
#include "game/guide/screen/UIBlackScreenText.h"

#include "core/localization/LocalizationMgr.h"
#include "engine/loop/Time.h"
#include "engine/tasks/Wait.h"
#include "game/guide/screen/UIBlackScreenImage.h"

#include <algorithm>

namespace Q7::ScriptGame::Guide {

using base::Ref;
using engine::CanvasGroup;
using engine::Task;

namespace {

constexpr float kLineFadeTime = 1.0f;

void SetTextAlpha(const Ref<QEL::UI::QELText>& text, float alpha)
{
    if (text) {
        base::Color color = text->GetColor();
        color.a = alpha;
        text->SetColor(color);
    }
}

} // namespace

Task<> UIBlackScreenText::Enter(float fadeTime)
{
    if (V && V->GoText) {
        // Cleared first, so a line left from an earlier use doesn't show through the fade.
        V->GoText->SetText({});
    }
    co_await EnterBlack(V ? Ref<CanvasGroup>(V->GoCanvasGroup) : Ref<CanvasGroup>(), fadeTime, StillCurrent());
}

Task<> UIBlackScreenText::Playing()
{
    const std::function<bool()> current = StillCurrent();
    const base::Ptr<UIBlackScreenTextData> data = GetData();
    const Ref<QEL::UI::QELText> text = V ? Ref<QEL::UI::QELText>(V->GoText) : Ref<QEL::UI::QELText>();
    SetTextAlpha(text, 0);
    if (text && data) {
        text->SetText(QEL::LocalizationMgr::Get(data->TextKey));
    }
    float elapsed = 0;
    while (elapsed < kLineFadeTime) {
        co_await engine::NextFrame();
        if (!current()) {
            co_return;
        }
        elapsed += engine::Time::DeltaTime();
        // Clamped because the last frame can overshoot: 0.9 s plus a 0.2 s frame gives 1.1, shown
        // as alpha 1.
        SetTextAlpha(text, std::min(elapsed / kLineFadeTime, 1.0f));
    }
    co_await engine::Delay(data ? data->EachLineTiime : 2.0f);
}

Task<> UIBlackScreenText::Exit(float fadeTime)
{
    co_await ExitBlack(V ? Ref<CanvasGroup>(V->GoCanvasGroup) : Ref<CanvasGroup>(), fadeTime, StillCurrent());
}

} // namespace Q7::ScriptGame::Guide
