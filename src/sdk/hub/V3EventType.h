#pragma once

#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "sdk/Fwd.h"

#include <any>
#include <vector>

namespace ZUB {

enum class V3EventType
{
    RefreshMail,
    NewMailToGroup,
    MailStatusChange,
    GroupMemberLeave,
    GroupMemberAdd,
    SystemBufferText,
    MailEnterMusRoom,
    MailLeaveMusRoom,
    OnApplicationPause,
    OnApplicationQuit,
    OnApplicationEnterForeground,
    OnApplicationEnterBackground,
};
ENUM_NAMES(V3EventType, RefreshMail, NewMailToGroup, MailStatusChange, GroupMemberLeave, GroupMemberAdd,
           SystemBufferText, MailEnterMusRoom, MailLeaveMusRoom, OnApplicationPause, OnApplicationQuit,
           OnApplicationEnterForeground, OnApplicationEnterBackground)

using EventArgs = std::vector<std::any>;
using EventCallback = Action<const EventArgs&>;

enum class V3NotificationType
{
    Level1,
    Level2,
    Level3,
    Level4,
};

using NotificationDelegate = Action<V3NotificationType, const std::any&>;

} // namespace ZUB
