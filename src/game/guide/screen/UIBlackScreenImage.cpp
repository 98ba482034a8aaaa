/*
 * Provides the fades to and from black that the black screen windows share, and the plain window
 * that has nothing but those fades.
 */
#include "game/guide/screen/UIBlackScreenImage.h"

#include "engine/tasks/Wait.h"
#include "game/guide/screen/CanvasFade.h"

namespace Q7::ScriptGame::Guide {

using base::Ref;
using engine::CanvasGroup;
using engine::Task;

Task<> EnterBlack(Ref<CanvasGroup> group, float fadeTime, std::function<bool()> current)
{
    co_await FadeCanvas(group, 0, 1, fadeTime, current);
    // Even an instant fade thus lasts a frame before the caller goes on.
    co_await engine::NextFrame();
}

Task<> ExitBlack(Ref<CanvasGroup> group, float fadeTime, std::function<bool()> current)
{
    co_await FadeCanvas(group, 1, 0, fadeTime, current);
    co_await engine::NextFrame();
}

Task<> UIBlackScreenImage::Enter(float fadeTime)
{
    // Without a view the group is empty, and the fade only lets its time pass.
    co_await EnterBlack(V ? Ref<CanvasGroup>(V->GoCanvasGroup) : Ref<CanvasGroup>(), fadeTime, StillCurrent());
}

Task<> UIBlackScreenImage::Playing()
{
    // With nothing to play, the step lasts a single frame.
    co_await engine::NextFrame();
}

Task<> UIBlackScreenImage::Exit(float fadeTime)
{
    co_await ExitBlack(V ? Ref<CanvasGroup>(V->GoCanvasGroup) : Ref<CanvasGroup>(), fadeTime, StillCurrent());
}

} // namespace Q7::ScriptGame::Guide
