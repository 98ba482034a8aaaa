#pragma once

#include "base/json/Json.h"
#include "sdk/mail/MailData.h"
#include "sdk/request/SDKCore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Reads the mail server's answers. Whatever their text, each reader gives a result and throws nothing.
namespace ZUB::MailAnswers {

/// An answer's body: after a GET a blank one is an empty object; anything that is no JSON object is null.
Json AnswerOf(SDKCore::Method method, const std::string& content);
/// The elements as ids (0 where one is no number); none when the value is no array.
std::optional<std::vector<int64_t>> IdsOf(const Json& value);
/// The mails of "info"; none when it is missing or no array, which tells nothing of the mails asked for.
std::optional<std::vector<Ptr<MailData>>> BriefsOf(const Json& answer);
/// The changes of "mail_status"; none when it is missing or no array.
std::optional<std::vector<MailStatusChangeNotification>> StatusOf(const Json& answer);

struct Poll
{
    /// "copied_nmids", then "new_nmids".
    std::vector<int64_t> Fresh;
    std::optional<std::vector<int64_t>> Lost;
    std::optional<int> PullLimit;
};
Poll PollOf(const Json& answer);

} // namespace ZUB::MailAnswers
