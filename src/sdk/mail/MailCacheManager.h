#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/Callback.h"
#include "sdk/mail/MailData.h"
#include "sdk/util/LogUtil.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ZUB {

/// The mail service's store on the device, one per character: which mails stand in which box (with create time and
/// flags), the id list of the last sync, and a file per mail with all of it. Reads are synchronous; every write and
/// deletion goes to one writer thread, with a copy of what it writes, so that the caller never waits for the disk.
///
/// Each file is versioned JSON; one that does not read counts as missing, and its mails are fetched again. Main
/// thread: the writer's queue alone is shared with the writer.
class MailCacheManager
{
public:
    struct BoxMailEntry
    {
        int64_t MailId = 0;
        double CreateTime = 0;
        int32_t Flags = 0;

        bool operator==(const BoxMailEntry&) const = default;
    };
    /// Boxes in the order of their first mail; a box emptied of mails stays.
    using BoxMap = OrderedMap<int32_t, std::vector<BoxMailEntry>>;
    /// What the box map's file holds: the boxes, and the mails whose box the server may have changed without the
    /// cache knowing (a move under way, or one whose answer never came).
    struct BoxMapFile
    {
        BoxMap Boxes;
        std::vector<int64_t> Moves;

        bool operator==(const BoxMapFile&) const = default;
    };

    static constexpr int32_t BoxIdNotFound = -99;
    static constexpr const char* MailIDListCacheKey = "mail_id_list";
    static constexpr const char* MailBoxCacheKey = "box_mail_id_list";
    static constexpr int kFileVersion = 1;
    /// The box map's file also lists the moves in doubt since this version; one of version 1 reads with none.
    static constexpr int kBoxMapVersion = 2;

    /// Starts the writer unless it runs.
    static void Init();
    /// Writes what waits and ends the writer.
    static void DeInit();
    /// Drops what was loaded when it belongs to another character than the SDK's current one.
    static void UseCurrentCharacter();
    /// The character whose lists are loaded, and whose folder every path names: the SDK's current character at the
    /// cache's first use, at its reset and at `UseCurrentCharacter`, whoever the SDK names meanwhile.
    static std::string LoadedCharacter();
    /// Forgets all that was loaded, as the end of the process would; the files stay.
    static void Reset();
    /// Waits until the writer has written all that was asked for.
    static void Flush();

    /// The persistent data folder + "/zub/mail".
    static std::string CachingDataPath();
    /// The character's folder (the id as one path segment) when `playerSpecified`, + `name`.
    static std::string GetCachingDataPath(const std::string& name, bool playerSpecified);
    static std::string GetMailCachingDataPath(const std::string& name, int32_t boxId);

    static std::vector<int64_t>& LoadMailIDList();
    static BoxMap& LoadBoxMailIDList();
    static std::vector<int64_t> LoadAllBoxMailIDList();
    static int64_t GetBiggestMailID();
    static void SaveMailIDList(const std::optional<std::vector<int64_t>>& idList);
    /// Orders every box newest first, raises the biggest id and queues the box map's write.
    static void SaveBoxMailIDList();
    static void RemoveMailIDList();
    static void RemoveBoxMailIDList();
    /// An entry that the box has already is left as it is.
    static void AddBoxMailID(int64_t mailId, int32_t boxId, double createTime, int32_t flags);
    static void RemoveBoxMailID(int64_t mailId, int32_t boxId);
    static int32_t GetBoxID(int64_t mailId);
    static bool CheckMailIDIsExistInCache(int64_t mailId, int32_t boxId);
    /// Boxes with at least one mail, in map order.
    static std::vector<BoxInfo> GetBoxInfo();
    /// The unread mails of all boxes.
    static std::vector<int64_t> GetMailIdsWithNeedUpdateStatus();
    /// The page after `startMailId`, or the first page when the box lacks it.
    static std::vector<int64_t> GetMailIDListWith(int32_t boxId, int64_t startMailId, int32_t pageNumber);

    /// None when the page has no mails.
    static std::optional<std::vector<Ptr<MailData>>> LoadMails(int32_t boxId, int64_t startMailId, int32_t pageNumber);
    /// Mails missing from memory and disk leave their box and are fetched again; they are absent from the answer.
    static std::vector<Ptr<MailData>> LoadMails(const std::vector<int64_t>& mailIDs, int32_t boxId);
    static std::vector<Ptr<MailData>> LoadMailsPublic(const std::vector<int64_t>& mailIDs, int32_t boxId);
    static void SaveMail(const Ptr<MailData>& mail);
    static void UpdateMail(const Ptr<MailData>& mail);
    static void RemoveMail(const std::vector<int64_t>& mailIds);
    /// With `reserveUnreadOrAttachmentUnfetched`, the unread mails and those whose attachment waits stay.
    static void RemoveMailWithBoxId(int32_t boxId, bool reserveUnreadOrAttachmentUnfetched = false);
    static void MoveMail(const std::vector<int64_t>& mailIds, int32_t boxID);
    static void UpdateIsRead(const std::vector<int64_t>& mailIds, bool isRead);
    static void UpdateGetAttachment(const std::vector<int64_t>& mailIds, bool getAttachment);
    /// Only adds flag bits.
    static void UpdateFlags(const std::vector<MailStatusChangeNotification>& notificatiions);
    /// Removes the asked ids that the answer lacks.
    static void CheckMailIsDeleteInServer(const std::vector<int64_t>& requestIds,
                                          const std::vector<Ptr<MailData>>& responseData);

    // A move is recorded in the box map's file before it is sent, so that one whose answer is lost (the process
    // killed, the connection dropped) is known at the next start, which asks the server where those mails are.

    /// Records a move of the mails as under way, and calls `recorded` on the main thread once the record is on the
    /// disk (or the disk refused it): the request goes out then.
    static void RecordMoves(const std::vector<int64_t>& mailIds, Action<> recorded);
    /// The move's answer came (`answered`: the server said whether it moved them) or did not; a move without an
    /// answer leaves its mails in doubt until the server tells where they are.
    static void EndMoves(const std::vector<int64_t>& mailIds, bool answered);
    /// The mails in doubt that no move under way covers: those to ask the server about.
    static std::vector<int64_t> UnsettledMoves();
    /// The server's briefs of the asked mails: a mail that the cache holds in another box goes to the server's box,
    /// and one that the answer lacks is gone. The asked mails are no longer in doubt, except those moved meanwhile.
    static void SettleBoxes(const std::vector<int64_t>& askedIds, const std::vector<Ptr<MailData>>& serverMails);

    /// Groups items by the box of their mail id, boxes in order of first appearance.
    template <class Item>
    static OrderedMap<int32_t, std::vector<Item>>
    ParseSameBoxMailIds(const std::vector<Item>& mailIdObjs, const Callback<int64_t(const Item&)>& mailIdConvert,
                        const Action<int64_t>& noneBoxFoundCallback = {});

    // The text of the files, as it lies on the disk; none for text that does not read.
    static std::string MailIDListText(const std::vector<int64_t>& ids);
    static std::optional<std::vector<int64_t>> ParseMailIDList(const std::string& text);
    static std::string BoxMapText(const BoxMap& boxes, const std::vector<int64_t>& moves = {});
    static std::optional<BoxMapFile> ParseBoxMap(const std::string& text);
    static std::string MailText(const MailData& mail);
    static Ptr<MailData> ParseMail(const std::string& text);

private:
    /// Forgets the mail; its file goes too unless the caller still needs it.
    static void RemoveFromAll(int64_t mailId, bool keepsFile = false);
    static void QueueBoxMap(std::function<void()> written = {});
    static void UpdateEntries(const std::vector<int64_t>& mailIds, const char* notFound,
                              const std::function<int32_t(int32_t)>& newFlags);
};

template <class Item>
OrderedMap<int32_t, std::vector<Item>>
MailCacheManager::ParseSameBoxMailIds(const std::vector<Item>& mailIdObjs,
                                      const Callback<int64_t(const Item&)>& mailIdConvert,
                                      const Action<int64_t>& noneBoxFoundCallback)
{
    OrderedMap<int32_t, std::vector<Item>> groups;
    if (mailIdObjs.empty()) {
        return groups;
    }
    if (!mailIdConvert) {
        SdkLog("Can't parse same box mailIds while mailIdConvert is NULL.");
        return groups;
    }
    for (const Item& item : mailIdObjs) {
        const int64_t mailId = mailIdConvert(item);
        const int32_t boxId = GetBoxID(mailId);
        if (boxId == BoxIdNotFound) {
            noneBoxFoundCallback(mailId);
            continue;
        }
        groups[boxId].push_back(item);
    }
    return groups;
}

} // namespace ZUB
