#pragma once

#include "base/object/Callback.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"
#include "game/management/msgboard/MsgBoardTypes.h"

#include <cstdint>
#include <map>
#include <string>

namespace cspb {
class WorkerCommentNtf;
class WorkerDelegateChangeNtf;
class WorkerDelegatesDelNtf;
class WorkerDelegatesNtf;
} // namespace cspb

namespace Q7::ScriptGame {
namespace City::Event {
struct TEventBuildingModelCompStateChange;
struct TEventCityEntitySelet;
} // namespace City::Event

namespace MsgBoard {

/// The city's message board at the mailbox: the workers' comments and favours as the server lists them, the one
/// bubble over the mailbox, the board window's tabs, and the player's answers. A sub-module of the city. Main thread
/// only.
///
///     MsgBoardMgr::I().ShowWorkerCommentPage();
class MsgBoardMgr final : public SingletonActivableSubModule<MsgBoardMgr>
{
public:
    static constexpr std::int32_t bubbleTypeID_AddComment = 11310009;
    static constexpr std::int32_t bubbleTypeID_HasDelegate = 11310010;
    static constexpr std::int32_t bubbleTypeID_ProcessDelegate = 11310011;
    static constexpr std::int32_t bubbleTypeID_GetRewardDelegate = 11310013;

    void Init() override;
    /// Also forgets the favours and the bubble's flags, so that the next account starts without them.
    void DeInit() override;
    void SetActive(bool active) override;

    void ShowWorkerCommentPage();
    void ShowWorkerDelegatePage();
    /// Refreshes the open board with `data`, else opens it.
    static void OpenMsgBoard(const Ptr<MsgBoardData>& data);
    /// Marks every comment read, without waiting for the server.
    void ReadWorkerComment();
    /// With a favour in hand the player is asked first; `onAcceptDelegate` hears whether the request went out.
    void AcceptWorkerDelegate(std::int64_t delegateId, Action<bool> onAcceptDelegate, bool isChoice);
    /// The bubble's action while a favour is in hand.
    void RequestCurrentWorkerDelegate();
    /// Collects the first favour that waits for its reward.
    void RequestGetWorkerDelegationReward();
    /// `callback` hears the favour's next change, once.
    void RegistWorkerDelegateChange(std::int64_t delegateId, Action<const Ptr<cspb::WorkerDelegateInfo>&> callback);

    MsgBubbleType CurrentBubbleType() const { return m_currentBubbleType; }
    std::int64_t BubbleId() const { return m_BubbleId; }

    void OnWorkerCommentNtf(const cspb::WorkerCommentNtf& ntf);
    void OnWorkerDelegatesNtf(const cspb::WorkerDelegatesNtf& ntf);
    void OnWorkerDelegatesDelNtf(const cspb::WorkerDelegatesDelNtf& ntf);
    void OnWorkerDelegateChangeNtf(const cspb::WorkerDelegateChangeNtf& ntf);
    void OnSceneLoaded(const std::string& sceneName, const std::string& additiveScene);

    Ptr<WorkerDelegationData> workerDelegationData;
    Ptr<WorkCommentMsgData> workCommentMsgData;

private:
    void OnEntitySelect(const City::Event::TEventCityEntitySelet& event);
    void OnBuildingModelStateChange(const City::Event::TEventBuildingModelCompStateChange& event);
    void ShowBubble();
    void OpenBubble(std::int32_t bubbleRow, Action<> onClick);
    void HideBubble();
    /// Sets or clears one flag, and shows the bubble anew when that was a change.
    void SetFlag(MsgBubbleType flag, bool set);
    void UpdateCommentFlag();
    void UpdateDelegationFlags();
    void SortWorkerDelegation();
    bool IsBoardOpenOn(MsgBoardTabIndex tab) const;
    Ptr<MsgBoardData> BoardData(MsgBoardTabIndex tab) const;
    void SendAccept(std::int64_t delegateId, bool isChoice, bool nameMissingStory);
    void FlyRewards(const Ptr<cspb::WorkerDelegateInfo>& delegation);

    std::int64_t m_BubbleId = 0;
    bool m_IsEntityLoadedReady = false;
    bool m_IsSceneLoaded = false;
    MsgBubbleType m_currentBubbleType = MsgBubbleType::None;
    std::map<std::int64_t, Action<const Ptr<cspb::WorkerDelegateInfo>&>> m_workerChangeDelegates;
};

} // namespace MsgBoard
} // namespace Q7::ScriptGame
