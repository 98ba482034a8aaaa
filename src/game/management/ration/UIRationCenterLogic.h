#pragma once

#include "engine/streams/CompositeDisposable.h"
#include "engine/streams/Disposable.h"
#include "game/Fwd.h"
#include "ui/window/UIWndCtr.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptGame {

class IUIRationCenterView;
struct TEventOnAllotDataChange;
struct TEventPlayerAssetChange;

/// The ration centre's main window: days of food left, the current menu, the cooks, the stock and the cooking's
/// countdown. It asks for the centre's data at every showing and fills the window when the answer arrives.
class UIRationCenterLogic final : public UIWndCtr
{
public:
    static constexpr int MaxAllotNum = 5;
    static constexpr const char* WorkerNumTxtFormat = "<color=#8de92a>{0}</color>/{1}";
    static constexpr const char* SliderNumTxtFormat = "{0}/{1}";
    static constexpr int kCookSlotTakenIcon = 1511000170;
    static constexpr int kCookSlotFreeIcon = 1511000171;

    explicit UIRationCenterLogic(IUIRationCenterView* view);

    void OnDestroyed() override;
    void OnRegisterEvents() override;
    void OnUnRegisterEvents() override;
    void OnShown() override;
    void OnHidden() override;

    bool IsCountingDown() const { return static_cast<bool>(m_TimerHandler); }

    void FreshAll();
    void FreshAllotWorker();

private:
    void OnAssetChange(const TEventPlayerAssetChange& msg);
    void FreshLiveDay();
    void FreshMenu();
    void FreshCookFood();
    void FreshCountDownTick();
    void FreshCountDownTxt(std::int64_t count, std::int64_t leftTime);
    void StopCountDown();

    IUIRationCenterView* m_View;
    engine::Disposable m_TimerHandler;
    engine::CompositeDisposable m_BtnDisposables;
    std::int64_t m_BuildId = 0;
    std::int32_t m_CookSpeedToMinuteRate = 0;
    std::string m_CooldownTxtFormat;
};

} // namespace Q7::ScriptGame
