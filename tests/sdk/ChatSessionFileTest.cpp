/*
 * Checks the text form of saved chat sessions and the publish time of an incoming message.
 * Sessions are a log of escaped, tab-separated lines: Line builds one update, SessionFile::Read
 * folds the lines in order into a SessionTable, and Write turns the table back into text. The
 * tests work on strings in memory alone.
 */
#include "base/time/DateTime.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/SessionInfo.h"

#include <gtest/gtest.h>

namespace {

using namespace ZUB::Chat;

// The false passed to SerializeSessionInfo marks an update and not a deletion. The line feed is
// added here because the serializer leaves it out.
std::string Line(const std::string& id, int64_t time, bool hasMessage, const std::string& meta)
{
    const base::Ptr<SessionInfo> info = base::New<SessionInfo>();
    info->latestMessage.id = "m" + std::to_string(time);
    info->latestMessage.timeStamp = time;
    info->hasLatestMessage = hasMessage;
    info->meta = meta;
    return SessionFile::SerializeSessionInfo(id, info.Get(), false) + "\n";
}

TEST(ChatSessionFileTest, ALaterLineWinsUnlessItHoldsAnOlderMessage)
{
    const std::string a = "gateway2|q7|8@chat.q7.test";
    const std::string b = "harbour@conference.chat.q7.test";
    const std::string c = "gateway2|q7|9@chat.q7.test";
    // For a, the message of time 100 loses to the one of 200; after the deletion, time 50 is
    // accepted because nothing newer remains. For c the times are equal at 300, so the later line
    // wins and clears the message. The malformed line and the empty one add no entry, which leaves
    // three.
    const std::string text = Line(a, 200, true, "") + Line(a, 100, true, "older") + Line(b, 0, false, "") +
                             Line(b, 0, false, "pinned") + Line(c, 300, true, "") + Line(c, 300, false, "") +
                             SessionFile::SerializeSessionInfo(a, nullptr, true) + "\n" + Line(a, 50, true, "back") +
                             "not\ta line\n\n";
    const SessionTable table = SessionFile::Read(text);

    ASSERT_EQ(table.size(), 3U);
    // A deletion removes what came before it, and what comes after stands on its own.
    EXPECT_EQ(table.Find(a)->Get()->meta, "back");
    // A meta set on an entry without a message, and a message cleared, both outlive a restart.
    EXPECT_EQ(table.Find(b)->Get()->meta, "pinned");
    EXPECT_FALSE(table.Find(c)->Get()->hasLatestMessage);
    EXPECT_EQ(SessionFile::Write(SessionFile::Read(SessionFile::Write(table))), SessionFile::Write(table));
}

TEST(ChatSessionFileTest, EachFieldIsEscapedSoThatNoneHoldsATabOrALineFeed)
{
    const std::string text = "a b\tc\nd@&;:<>=?\"'/\\!#%+$,{}|^[]`é";
    const std::string escaped = SessionFile::Escape(text);
    // A raw tab or line feed would split a field or a line when the log is read back.
    EXPECT_EQ(escaped.find_first_of("\t\n @|"), std::string::npos);
    EXPECT_EQ(SessionFile::Unescape(escaped), text);
    EXPECT_EQ(SessionFile::Escape("gateway2|1"), "gateway2%7c1");
    // The third field must be a boolean and the second a JSON object, so "maybe" and the array are
    // refused. The last case shows that the fields are unescaped before parsing, and that the
    // boolean's case does not matter.
    EXPECT_FALSE(SessionFile::DeserializeSessionInfo("id\t{}\tmaybe").has_value());
    EXPECT_FALSE(SessionFile::DeserializeSessionInfo("id\t[1]\tFalse").has_value());
    EXPECT_TRUE(SessionFile::DeserializeSessionInfo("id\t%7b%7d\tTRUE")->IsDeletion);
}

TEST(ChatSessionFileTest, APublishTimeBeyondTheLargestDateCountsAsNow)
{
    const auto timeOf = [](const std::string& text) {
        ZUB::Xmpp::Element message("message", "jabber:client");
        message.SetAttribute("message_publish_time", text);
        return ChatImplement::GetMessagePublishTime(message);
    };
    EXPECT_EQ(timeOf("1700000000000"), 1'700'000'000'000 * 10'000 + base::DateTime::UnixEpochTicks);
    // The division rounds down, so this is the last whole millisecond that still fits below
    // MaxTicks.
    const int64_t maxMilliseconds = (base::DateTime::MaxTicks - base::DateTime::UnixEpochTicks) / 10'000;
    EXPECT_EQ(timeOf(std::to_string(maxMilliseconds)), base::DateTime::UnixEpochTicks + maxMilliseconds * 10'000);
    // Taken before the loop, so that a fallback to the current time cannot lie below it. A text
    // wrongly read as 5 or 12 milliseconds would land in 1970 and fail the lower bound.
    const int64_t now = timeOf("");
    for (const std::string& text :
         std::vector<std::string>{"+5", "12a", "-1", std::to_string(maxMilliseconds + 1), "99999999999999999999"}) {
        EXPECT_GE(timeOf(text), now) << text;
        EXPECT_LE(timeOf(text), base::DateTime::MaxTicks) << text;
    }
}

} // namespace
