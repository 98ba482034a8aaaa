// The answers of the back end's services, read as the client reads them: the name service's addresses, the entrance
// (as the SDK and as the game take it), the gateway's client configuration and characters, the account service's
// log-in and account, the authorisation of a character, the cache of characters, and the request layer's reading of
// any answer. Whatever the body, each reader gives a record or refuses it as its contract says, and a record that is
// written is read back the same.
//
// The first byte is the answer's status, in tens.

#include "FuzzChecks.h"
#include "base/object/Cancelled.h"
#include "base/object/Object.h"
#include "base/text/FormatError.h"
#include "engine/http/HttpResponse.h"
#include "online/entrance/Entrance.h"
#include "online/handler/AuthCallBack.h"
#include "online/login/CharacterData.h"
#include "sdk/gateway/ClientConfig.h"
#include "sdk/gateway/EntranceResult.h"
#include "sdk/gateway/GatewayAnswers.h"
#include "sdk/names/ServiceAddresses.h"
#include "sdk/records/AccountInfo.h"
#include "sdk/records/AccountLoginModel.h"
#include "sdk/records/CharacterStruct.h"
#include "sdk/request/HttpResponseParser.h"
#include "sdk/util/CommonUtil.h"

namespace {

using base::Json;
using fuzz::Require;

template <class Read>
void Refusable(Read read)
{
    try {
        read();
    } catch (const base::FormatError&) {
        // The one way in which a reader may refuse.
    }
}

void ReadRecords(const Json& answer)
{
    Refusable([&] {
        ZUB::ServiceAddresses addresses(answer);
        if (const ZUB::ServersNameModel* current = addresses.Current()) {
            addresses.FailOver(current->GetURL());
        }
    });
    for (const auto& [name, entry] : answer.Members()) {
        Refusable([&] { ZUB::ServiceAddresses{entry}; });
    }
    Refusable([&] { ZUB::EntranceResult::FromJson(answer); });
    Refusable([&] { ZUB::Model::AccountLoginModel::FromJson(answer); });
    Refusable([&] { ZUB::AccountInfo::FromJson(answer); });
    for (const Json& entry : answer.Get("characters").Items()) {
        ZUB::CharacterStruct character;
        character.SaveData(entry);
    }
    const QEL::CharacterData character = QEL::CharacterData::FromJson(answer);
    const Json written = character.ToJson();
    Require(QEL::CharacterData::FromJson(written).ToJson() == written);
}

/// As the game takes the entrance and the name service's answer: refused with `Cancelled`, or kept and read.
void ReadEntrance(const std::string& body)
{
    using QEL::Entrance;
    try {
        Entrance::OnEntranceAck(body);
        Require(Entrance::RawEntranceJson() == body);
        Entrance::GetEntranceInfo("gate_addr");
        Entrance::GetEntranceInfo("log_controller_setting", true);
        Entrance::NeedPatchUpdate();
        Entrance::GetPatchName();
        Entrance::NeedForceUpdate();
    } catch (const base::Cancelled&) {
        Require(Entrance::RawEntranceJson().empty());
    } catch (const std::invalid_argument&) {
        // A version that is no version, as the update check says.
    }
    try {
        Entrance::OnNameAck(body);
    } catch (const base::Cancelled&) {
        // An answer without a host.
    }
    Entrance::Reset();
}

void ReadAnswer(const std::string& body, int status)
{
    ReadEntrance(body);
    const Json answer = ZUB::CommonUtil::String2dict(body);
    ReadRecords(answer);
    QEL::AuthCallBack::AuthData::FromJson(body);
    Refusable([&] {
        const QEL::AccountSaveData cache = QEL::AccountSaveData::FromJsonText(body);
        const std::string written = cache.ToJsonText();
        Require(QEL::AccountSaveData::FromJsonText(written).ToJsonText() == written);
    });

    ZUB::EntranceReader([](bool, const std::string&, const ZUB::EntranceResult*) {})(true, "", body);
    ZUB::ClientConfigReader([](bool, const std::string&, const ZUB::ClientConfig*) {})(true, "", body);

    engine::HttpResponse response{.State = engine::HttpState::Finished, .StatusCode = status};
    response.Body.assign(body.begin(), body.end());
    ZUB::HttpResponseParser::Parse<Json>(
        response, [](const Json& data) { return data; }, [](bool, int, const std::string&, const Json&) {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    ReadAnswer(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), data[0] * 10);
    base::FreeReleasedObjects();
    return 0;
}
