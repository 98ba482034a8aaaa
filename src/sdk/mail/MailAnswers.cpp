/*
 * Turns the mail server's text and JSON into typed values. The body is first made an object or
 * null, and the other readers take their lists and numbers from such values. A list that is absent
 * or misshapen comes back as no value, which a caller can tell from an empty list.
 */
#include "sdk/mail/MailAnswers.h"

#include "base/text/Strings.h"

namespace ZUB::MailAnswers {

Json AnswerOf(SDKCore::Method method, const std::string& content)
{
    if (method == SDKCore::Method::Get && IsBlank(content)) {
        return Json::Object();
    }
    const std::optional<Json> parsed = Json::TryParse(content);
    return parsed && parsed->IsObject() ? *parsed : Json();
}

std::optional<std::vector<int64_t>> IdsOf(const Json& value)
{
    if (!value.IsArray()) {
        return std::nullopt;
    }
    std::vector<int64_t> ids;
    for (const Json& id : value.Items()) {
        // A bad element keeps its place as 0, so the result is as long as the array.
        ids.push_back(id.Int64Or(0));
    }
    return ids;
}

std::optional<std::vector<Ptr<MailData>>> BriefsOf(const Json& answer)
{
    const Json* info = answer.Find("info");
    if (!info || !info->IsArray()) {
        return std::nullopt;
    }
    std::vector<Ptr<MailData>> mails;
    for (const Json& item : info->Items()) {
        // Other items are dropped, so there may be fewer mails than items.
        if (item.IsObject()) {
            mails.push_back(New<MailData>(item));
        }
    }
    return mails;
}

std::optional<std::vector<MailStatusChangeNotification>> StatusOf(const Json& answer)
{
    const Json& status = answer.Get("mail_status");
    if (!status.IsArray()) {
        return std::nullopt;
    }
    std::vector<MailStatusChangeNotification> changes;
    for (const Json& item : status.Items()) {
        changes.push_back(MailStatusChangeNotification::FromJson(item));
    }
    return changes;
}

Poll PollOf(const Json& answer)
{
    Poll poll;
    // Copied [5, 6] and new [7] give 5, 6, 7; a missing list adds nothing.
    for (const char* key : {"copied_nmids", "new_nmids"}) {
        if (const std::optional<std::vector<int64_t>> ids = IdsOf(answer.Get(key))) {
            poll.Fresh.insert(poll.Fresh.end(), ids->begin(), ids->end());
        }
    }
    poll.Lost = IdsOf(answer.Get("lost_nmids"));
    if (const Json& limit = answer.Get("mail_brief_pull_limit"); limit.IsInteger()) {
        const int64_t value = limit.AsInt64();
        // Checked before the cast, so a limit beyond 32 bits stays unset instead of turning into
        // another number.
        if (value >= INT32_MIN && value <= INT32_MAX) {
            poll.PullLimit = static_cast<int>(value);
        }
    }
    return poll;
}

} // namespace ZUB::MailAnswers
