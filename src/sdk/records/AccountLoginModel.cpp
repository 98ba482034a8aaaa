#include "sdk/records/AccountLoginModel.h"

#include "sdk/records/ReadMember.h"

namespace ZUB::Model {
namespace {

AntiAddictionInfo ReadLimits(const Json& json)
{
    AntiAddictionInfo limits;
    ReadMember(json, "status", limits.Status);
    ReadMember(json, "status_latest", limits.StatusLatest);
    ReadMember(json, "is_adult", limits.IsAdult);
    ReadMember(json, "play_left_seconds", limits.PlayLeftSeconds);
    ReadMember(json, "play_end_at", limits.PlayEndAt);
    ReadMember(json, "fail_count", limits.FailCount);
    ReadMember(json, "is_holiday", limits.IsHoliday);
    ReadMember(json, "is_play_allow_time", limits.IsPlayAllowTime);
    return limits;
}

} // namespace

AccountLoginModel AccountLoginModel::FromJson(const Json& json)
{
    AccountLoginModel model;
    ReadMember(json, "access_token", model.AccessToken);
    ReadMember(json, "jwt", model.Jwt);
    ReadMember(json, "id_token", model.IdToken);
    ReadMember(json, "account_id_str", model.AccountIdStr);
    ReadMember(json, "account_id", model.AccountId);
    ReadMember(json, "account_name", model.AccountName);
    ReadMember(json, "expire_at", model.ExpireAt);
    ReadMember(json, "acc_create_at", model.AccCreateAt);
    ReadMember(json, "is_cn_player", model.IsCnPlayer);
    ReadMember(json, "session_id", model.SessionId);
    ReadMember(json, "is_bind_phone_number", model.IsBindPhoneNumber);
    ReadMember(json, "ext_info", model.ExtInfo);
    ReadMember(json, "phone_password", model.PhonePassword);
    for (const Json& scope : json.Get("allowed_scopes").Items()) {
        model.AllowedScopes.push_back(scope.Text());
    }
    if (const Json& limits = json.Get("anti_addiction_info"); limits.IsObject()) {
        model.AntiAddictionInfo = ReadLimits(limits);
    }
    return model;
}

} // namespace ZUB::Model
