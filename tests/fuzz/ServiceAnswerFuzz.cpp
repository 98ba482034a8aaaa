// The answers of the back end's services, read as the client reads them: the name service's addresses, the entrance,
// the gateway's client configuration and characters, the account service's log-in and account, the authorisation of
// a character, the cache of characters, and the request layer's reading of any answer. Whatever the body, each reader
// gives a record or refuses it with a `FormatError` (or, where it reports, a failure), and a record that is written
// is read back the same.
//
// The first byte is the answer's status, in tens.

#include "base/object/Object.h"
#include "base/text/FormatError.h"
#include "engine/http/HttpResponse.h"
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

#include <cstdlib>

namespace {

using base::Json;

void Require(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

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

void ReadAnswer(const std::string& body, int status)
{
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
