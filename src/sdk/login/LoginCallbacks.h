#pragma once

#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "sdk/records/AuthData.h"

#include <string>

namespace ZUB {
namespace Login {

enum class ResultCode
{
    OK = 1,
    Error,
    AntiAddiction,
    RejectPrivacyProtocol,
    MustUpdate,
    SwitchAccount,
    BackToGameLogin,
};
ENUM_NAMES(ResultCode, OK, Error, AntiAddiction, RejectPrivacyProtocol, MustUpdate, SwitchAccount, BackToGameLogin)

} // namespace Login

/// A platform's answer: code, message and data.
using LoginCallBack = Action<Login::ResultCode, const std::string&, const AuthData&>;
/// A channel's notice: code and message.
using ExitCallBack = Action<Login::ResultCode, const std::string&>;

} // namespace ZUB
