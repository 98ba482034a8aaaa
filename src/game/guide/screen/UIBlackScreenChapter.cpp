#include "game/guide/screen/UIBlackScreenChapter.h"

#include "config/tables/quests.h"
#include "engine/tasks/Wait.h"
#include "game/guide/screen/UIBlackScreenImage.h"
#include "game/kit/i18n/I18nUtils.h"

namespace Q7::ScriptGame::Guide {

using engine::CanvasGroup;
using engine::Task;

namespace {

constexpr double kTitleSeconds = 2;
constexpr double kDescSeconds = 3;
constexpr float kTypeInterval = 0.02f;
constexpr const char* kCardClip = "UIBlackScreenChapterAni";

void SetAlpha(const Ref<QEL::UI::QELText>& text, float alpha)
{
    if (text) {
        base::Color color = text->GetColor();
        color.a = alpha;
        text->SetColor(color);
    }
}

} // namespace

Task<> UIBlackScreenChapter::Enter(float fadeTime)
{
    if (V) {
        // An earlier entry's clip would fade its texts back in.
        if (V->GoAnimation) {
            V->GoAnimation->Stop();
        }
        SetAlpha(V->GoTitle, 0);
        base::Color sub = V->GoTitle->GetColor();
        sub.a = 0;
        V->GoSubTitle->SetColor(sub);
        V->GoDescTyper->Stop(true);
        V->GoDesc->SetText({});
    }
    co_await EnterBlack(V ? Ref<CanvasGroup>(V->GoCanvasGroup) : Ref<CanvasGroup>(), fadeTime, StillCurrent());
}

Task<> UIBlackScreenChapter::Playing()
{
    const std::function<bool()> current = StillCurrent();
    const Ptr<UIBlackScreenChapterData> data = GetData();
    if (!V || !data) {
        co_return;
    }
    const Ptr<XCfg::Chapter> row = XCfg::Chapter::I().GroupByFort(data->ChapterIndex);
    if (!row) {
        co_return;
    }
    V->GoTitle->SetText(I18nUtils::ToLocalization(row->Name, row));
    V->GoSubTitle->SetText(I18nUtils::ToLocalization(row->Subtitle, row));
    // The card's clip fades the texts in. A card without it shows them at once, rather than leaving them unseen.
    if (V->GoAnimation) {
        V->GoAnimation->Stop();
    }
    if (!V->GoAnimation || !V->GoAnimation->Play(kCardClip)) {
        SetAlpha(V->GoTitle, 1);
        SetAlpha(V->GoSubTitle, 1);
    }
    co_await engine::Delay(kTitleSeconds);
    // A newer entry that took the card over types its own description.
    if (!current()) {
        co_return;
    }
    if (V) {
        V->GoDescTyper->Play(I18nUtils::ToLocalization(row->Desc, row), 0, kTypeInterval);
    }
    co_await engine::Delay(kDescSeconds);
}

Task<> UIBlackScreenChapter::Exit(float fadeTime)
{
    co_await ExitBlack(V ? Ref<CanvasGroup>(V->GoCanvasGroup) : Ref<CanvasGroup>(), fadeTime, StillCurrent());
}

} // namespace Q7::ScriptGame::Guide
