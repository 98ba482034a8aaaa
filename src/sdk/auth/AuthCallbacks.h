#pragma once

#include "base/object/Callback.h"
#include "engine/tasks/Task.h"
#include "sdk/auth/AuthV3CallbackCode.h"
#include "sdk/records/AccountLoginModel.h"
#include "sdk/records/AuthData.h"
#include "sdk/records/CharacterStruct.h"

#include <string>
#include <vector>

namespace ZUB {

/// The game's side of an automatic log-in, which ends in exactly one of the three `On` calls.
class IAuthCallBack
{
public:
    virtual ~IAuthCallBack() = default;

    /// Gives the id of the character to play. A blank id or an exception picks the first. The list is never empty.
    virtual Task<std::string> FilterCharacter(std::vector<CharacterStruct> characters) = 0;
    /// `data` is the gateway's answer to the character's authorisation.
    virtual void OnSuccess(const std::string& data) = 0;
    virtual void OnCancel() = 0;
    virtual void OnFail(AuthV3CallbackCode code, const std::string& message) = 0;
};

/// Hears the end of an account log-in that chooses no character.
class IAuthLoginCallback
{
public:
    virtual ~IAuthLoginCallback() = default;

    virtual void OnSuccess(const Model::AccountLoginModel& model) = 0;
    virtual void OnFail(AuthV3CallbackCode code, const std::string& message) = 0;
};

} // namespace ZUB
