#pragma once

#include "base/json/Json.h"
#include "base/text/EnumNames.h"
#include "script/mail/LMailStruct.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace ZUB::SDK::Mail {

enum class MailBoxType : int32_t
{
    MailBoxTypeErr = 0,
    MailBoxTypeCollect = 1,
    MailBoxTypePersonal = 2,
    MailBoxTypeSent = 3,
    MailBoxTypeSystem = 4,
    MailBoxTypeReport = 5,
    MailBoxTypeUnion = 6,
    MailBoxTypeCommunity = 7,
};
ENUM_NAMES(MailBoxType, MailBoxTypeErr, MailBoxTypeCollect, MailBoxTypePersonal, MailBoxTypeSent, MailBoxTypeSystem,
           MailBoxTypeReport, MailBoxTypeUnion, MailBoxTypeCommunity)

/// Which box the mail screen showed last.
struct MailSetting
{
    int32_t Version = 100000;
    int32_t LastSelectPage = static_cast<int32_t>(MailBoxType::MailBoxTypeSystem);
};

struct MailBoxStat
{
    int32_t boxID = 0;
    int32_t unread = 0;
    int32_t total = 0;
};

struct MailHeaderList
{
    std::vector<MailHead> data;
    base::OrderedMap<int64_t, int32_t> IdMap;

    /// Of two heads of one mail, the first keeps the id.
    void RemapId2Index();
};

struct MailBoxData
{
    MailBoxData() = default;
    explicit MailBoxData(MailBoxType boxID) : stat{.boxID = static_cast<int32_t>(boxID)} {}

    MailBoxStat stat;
    MailHeaderList list;
};

/// The game mail client's files in the persistent data folder, named by the player's id: its setting, and a file
/// per box and per mail. Each is versioned JSON, written whole through the crash-safe helper; one that does not read
/// counts as missing. Also fits a text into a label with an ellipsis. Main thread.
class LMailHelper
{
public:
    static constexpr int kFileVersion = 1;

    static std::string GetSavePath(const std::string& mark);

    static MailSetting LoadSetting();
    static void SaveSetting(const std::optional<MailSetting>& setting);
    static void Default(MailSetting& data) { data = MailSetting(); }

    static MailBoxData LoadMailBox(MailBoxType boxType);
    static void SaveMailBox(MailBoxType boxType, const std::optional<MailBoxData>& boxData);

    static std::optional<MailData> LoadMail(int64_t mailID);
    static void SaveMail(const std::optional<MailData>& mail);
    static void DelMail(int64_t mailID);

    static std::string ToBytes(const IMailDataStruct& msg);
    static MailModules FromBytes(const std::string& contentData);

    /// The sum of the characters' advances in the label's font, size and style, in whole pixels.
    static int32_t CalculateLengthOfText(engine::Text& text, const std::string& textContent,
                                         bool bRequestFromFontFirst);
    /// Cuts the text to fit the label's width, with "…"; true when it cut.
    static bool SetTextWithEllipsis(engine::Text& textComponent, const std::string& value);

    // The text of the files, as it lies on the disk; none for text that does not read.
    static std::string SettingText(const MailSetting& setting);
    static std::optional<MailSetting> ParseSetting(const std::string& text);
    static std::string MailBoxText(const MailBoxData& box);
    static std::optional<MailBoxData> ParseMailBox(const std::string& text);

private:
    static std::optional<Json> DeserializeObject(const std::string& filePath, std::string_view kind);
    static void SerializeObject(const Json& data, std::string_view kind, const std::string& filePath);
};

} // namespace ZUB::SDK::Mail
