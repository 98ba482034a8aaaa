#pragma once

#include "base/object/Object.h"
#include "game/Fwd.h"
#include "ui/window/UIData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cspb {
class WorkerDelegateInfo;
} // namespace cspb

namespace Q7::ScriptGame {

namespace MsgBoard {

/// Raised after every comment notice; the sender is the board's manager.
struct TEventMsgBoardRefresh
{};

/// What the mailbox's bubble can tell; several at once.
enum class MsgBubbleType : std::uint8_t
{
    None = 0,
    AddWorkComment = 1,
    ExistWorkDelegation = 2,
    ProcessWorkDelegation = 4,
    GetRewardWorkerDelegation = 8,
};

struct MsgWorkerInfo
{
    std::int32_t WorkerCfgId = 0;
    std::int32_t WorkerIconCfgId = 0;
    std::int32_t WorkerNameCfgId = 0;
};

struct CommentMsgContentInfo
{
    /// Server milliseconds.
    std::int64_t TimeStamp = 0;
    std::int32_t CommentCfgId = 0;
    MsgWorkerInfo workerInfo;
};

/// The comments as the server last listed them, oldest first.
class WorkCommentMsgData final : public Object
{
public:
    bool IsRedPoint = false;
    std::vector<CommentMsgContentInfo> WorkerCommentMsgList;
};

/// The workers' favours: the one in hand, and all of them, those waiting for their reward first.
class WorkerDelegationData final : public Object
{
public:
    bool IsScrollToFirstDelegate = false;
    Ptr<cspb::WorkerDelegateInfo> CurDelegate;
    std::vector<Ptr<cspb::WorkerDelegateInfo>> WorkerDelegateList;
};

} // namespace MsgBoard

enum class MsgBoardTabIndex : std::int32_t
{
    Msg = 0,
    Delegation = 1,
};

/// The board's tab and the manager's data, shared and not copied.
struct MsgBoardData : UIData
{
    MsgBoardTabIndex tabIndex = MsgBoardTabIndex::Msg;
    Ptr<MsgBoard::WorkCommentMsgData> workerComments;
    Ptr<MsgBoard::WorkerDelegationData> workerDelegations;

    std::string ToString() const;
};

struct DelegationDetailData : UIData
{
    Ptr<cspb::WorkerDelegateInfo> workerDelegateInfo;
};

} // namespace Q7::ScriptGame
