/*
 * Caches the mail of one character in memory and on disk: a list of ids, a map from each box to
 * its mails, and one file for each mail. The lists load on first use, change in memory, and go to
 * disk as whole files through a writer's queue. A mail is looked for in memory, then in its file;
 * an id found in neither leaves the box map and is requested from the server. Open moves are noted
 * beside the box map, so that a later process can ask where those mails stand. Another character's
 * folder is used only after the state is dropped.
 */
#include "sdk/mail/MailCacheManager.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/platform/Folders.h"
#include "engine/tasks/MainThread.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/mail/MailCacheWriter.h"
#include "sdk/mail/SDKMailImplement.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <unordered_map>

namespace ZUB {
namespace {

/// What is loaded, for the character whose folder it came from.
struct CacheState
{
    /// Whose folder the cache reads and writes; none until its first use, which takes the SDK's current character.
    std::optional<std::string> Character;
    // No value means not loaded yet, which is not the same as an empty list: only the former makes
    // the loader read the file.
    std::optional<std::vector<int64_t>> m_MailIDList;
    std::optional<MailCacheManager::BoxMap> m_BoxMailIDList;
    // LoadMails hands out these same objects, so a change that a caller makes to one shows here at
    // once.
    std::unordered_map<int64_t, Ptr<MailData>> m_MailDataCache;
    /// Moves sent and not yet answered, by mail: how many.
    std::map<int64_t, int> m_MovesUnderWay;
    /// Mails whose move got no answer, or that an earlier process left in doubt: the server knows their box.
    std::set<int64_t> m_MovesInDoubt;
    // Comes from the first entry of each box when SaveBoxMailIDList has sorted it; 0 until then.
    int64_t _biggestMailId = 0;
    bool m_IsCachingDataDirectoryCreated = false;
};

CacheState& State()
{
    static CacheState state;
    return state;
}

MailCacheWriter& Writer()
{
    // Not deleted at the end of the process, so the destruction of static objects cannot take the
    // writer away from code that still queues.
    static auto* const writer = new MailCacheWriter();
    return *writer;
}

/// Keeps letters, digits and "-._~"; writes every other byte as "%XX", so that any id is one plain folder name.
std::string PathSegment(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string segment;
    for (const char c : text) {
        // Unsigned, because isalnum is undefined for the negative values that bytes from 128 up
        // have where char is signed. The shift below needs it too.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            segment += c;
        } else {
            // "a/b" becomes "a%2Fb": '/' is 0x2F, its high half picks '2' and its low half 'F'.
            // The '%' sign is itself written as "%25", so two different ids do not end up as one
            // segment.
            segment += '%';
            segment += kDigits[byte >> 4];
            segment += kDigits[byte & 15];
        }
    }
    return segment;
}

std::string CurrentCharacter()
{
    return V3SDKManager::Instance().CharacterInfo.CharacterId;
}

void EnsureFolder(const std::string& path)
{
    // Failure is only logged: the cache goes on in memory, and the next request for a path tries
    // again.
    if (IsBlank(path)) {
        SdkWarning("[MailCacheManager] Failed to create mail caching directory: " + path);
        return;
    }
    try {
        Directory::Create(path);
    } catch (const std::exception& error) {
        SdkWarning("[MailCacheManager] Failed to create mail caching directory: " + path + ", error: " + error.what());
    }
}

/// The cache's first access after a start or a change of character. A write that a kill cut short leaves its temporary
/// file, which goes when that file is written again or first read; the cache may do neither, since a file whose first
/// write was cut is never read and one that the server's answer empties is deleted. So this removes every such leftover
/// of the cache.
void EnsureRoot()
{
    if (!State().m_IsCachingDataDirectoryCreated) {
        const std::string root = MailCacheManager::CachingDataPath();
        EnsureFolder(root);
        // Asks the disk instead of relying on the call above, so after a failed creation the flag
        // stays false and the next path request comes back here.
        State().m_IsCachingDataDirectoryCreated = Directory::Exists(root);
        File::RemoveLeftoversIn(root);
    }
}

/// The folder of the character whose lists are loaded, which the SDK's current one need not be: over a log-out the
/// SDK names the next character while answers for the former still come.
std::string CharacterFolder()
{
    // The prefix also makes a proper folder name of an empty id or of "..", whose dots PathSegment
    // lets through.
    return Path::Combine(MailCacheManager::CachingDataPath(),
                         "character_" + PathSegment(MailCacheManager::LoadedCharacter()));
}

std::string MailFileName(int64_t mailId)
{
    return Format("mail_{0}", mailId);
}

/// The text of a file, or none when it is missing or cannot be read.
std::optional<std::string> ReadFile(const std::string& path)
{
    // A missing file is ordinary for a character without a cache, so it is only logged, while a
    // failed read is a warning.
    if (IsBlank(path) || !File::Exists(path)) {
        SdkLog("[MailCacheManager] File not found: " + path);
        return std::nullopt;
    }
    try {
        return File::ReadText(path);
    } catch (const std::exception& error) {
        SdkWarning("[MailCacheManager] Fail to deserialize file " + path + ": " + error.what() + "  path=" + path);
        return std::nullopt;
    }
}

/// `parse` gives none for a text that does not read, which is logged.
template <class T>
std::optional<T> Deserialize(const std::string& path, std::optional<T> (*parse)(const std::string&))
{
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        return std::nullopt;
    }
    std::optional<T> value = parse(*text);
    if (!value) {
        SdkWarning("[MailCacheManager] Fail to deserialize file " + path + ": not a cache file of this version" +
                   "  path=" + path);
    }
    return value;
}

std::optional<Ptr<MailData>> ParseMailFile(const std::string& text)
{
    // A null mail becomes no value, so that Deserialize logs the file as unreadable and no null
    // passes for a mail.
    Ptr<MailData> mail = MailCacheManager::ParseMail(text);
    return mail ? std::optional(mail) : std::nullopt;
}

void QueueWrite(std::string path, std::string text, std::function<void()> written = {})
{
    // Without a path nothing is written, but `written` still runs, at once, so that whoever waits
    // for it goes on.
    if (!IsBlank(path)) {
        Writer().Push({.filePath = std::move(path), .data = std::move(text), .done = std::move(written)});
    } else if (written) {
        written();
    }
}

/// `failure` opens the line that a failed deletion logs.
void QueueDelete(std::string path, std::string failure)
{
    // A job without `data` is a deletion; QueueWrite gives a text with each of its jobs, even if
    // that text is empty.
    Writer().Push({.filePath = std::move(path), .data = std::nullopt, .failure = std::move(failure)});
}

/// A file's object and its version; none for a text that is no such object.
std::optional<std::pair<Json, int64_t>> VersionedFile(const std::string& text)
{
    std::optional<Json> parsed = Json::TryParse(text);
    if (!parsed || !parsed->IsObject() || !parsed->Get("version").IsInteger()) {
        return std::nullopt;
    }
    // Read before the next line moves the object out of `parsed`.
    const int64_t version = parsed->Get("version").AsInt64();
    return std::pair(std::move(*parsed), version);
}

/// The member of a file of the version; none for anything else.
std::optional<Json> VersionedBody(const std::string& text, std::string_view member,
                                  int64_t version = MailCacheManager::kFileVersion)
{
    std::optional<std::pair<Json, int64_t>> file = VersionedFile(text);
    // The match is exact: a file of an older or newer version counts as unreadable, just like a
    // damaged one.
    if (!file || file->second != version || !file->first.Contains(member)) {
        return std::nullopt;
    }
    return file->first.Get(member);
}

/// The moves in doubt or under way, as the box map's file keeps them.
std::vector<int64_t> MovesOnDisk()
{
    const CacheState& state = State();
    // The set merges a mail that is both in doubt and under way, and it sorts the ids, so that
    // EndMoves can compare two results. The counts are left out, since after a restart a move
    // under way is merely in doubt.
    std::set<int64_t> moves = state.m_MovesInDoubt;
    for (const auto& [id, count] : state.m_MovesUnderWay) {
        moves.insert(id);
    }
    return {moves.begin(), moves.end()};
}

void EraseEntries(std::vector<MailCacheManager::BoxMailEntry>& entries, int64_t mailId)
{
    std::erase_if(entries, [mailId](const MailCacheManager::BoxMailEntry& entry) { return entry.MailId == mailId; });
}

} // namespace

void MailCacheManager::Init()
{
    // A second call while the writer runs changes nothing.
    if (!Writer().IsRunning()) {
        Writer().Start();
        SdkLog("Initialed zub sdk mail cache manager.");
    }
}

void MailCacheManager::DeInit()
{
    // Stops the writer only; what is loaded stays in memory until Reset.
    Writer().Stop();
    SdkLog("DeInitialed zub sdk mail cache manager.");
}

void MailCacheManager::UseCurrentCharacter()
{
    // LoadedCharacter binds an unused cache to the current character, so a first call finds the
    // two equal and drops nothing.
    if (LoadedCharacter() != CurrentCharacter()) {
        Reset();
    }
}

std::string MailCacheManager::LoadedCharacter()
{
    CacheState& state = State();
    // The binding holds until Reset. A new current character in the SDK does not by itself turn
    // reads and writes to another folder.
    if (!state.Character) {
        state.Character = CurrentCharacter();
    }
    return *state.Character;
}

void MailCacheManager::Reset()
{
    // Touches memory only. Writes that are already queued carry full paths, so they still go to
    // the former character's folder.
    CacheState& state = State();
    state.m_MailIDList.reset();
    state.m_BoxMailIDList.reset();
    state.m_MailDataCache.clear();
    // Moves noted in the box map's file outlast this: LoadBoxMailIDList takes them back as moves
    // in doubt.
    state.m_MovesUnderWay.clear();
    state.m_MovesInDoubt.clear();
    state._biggestMailId = 0;
    state.m_IsCachingDataDirectoryCreated = false;
    state.Character.reset();
}

void MailCacheManager::Flush()
{
    Writer().Flush();
}

std::string MailCacheManager::CachingDataPath()
{
    return Folders::Persistent() + "/zub/mail";
}

std::string MailCacheManager::GetCachingDataPath(const std::string& name, bool playerSpecified)
{
    // Asking for a path also creates its folders, so a caller can write there at once.
    EnsureRoot();
    std::string folder = CachingDataPath() + "/";
    if (playerSpecified) {
        folder = CharacterFolder() + "/";
        EnsureFolder(folder);
    }
    return folder + name;
}

std::string MailCacheManager::GetMailCachingDataPath(const std::string& name, int32_t boxId)
{
    EnsureRoot();
    // The box is part of the path: mail 7 of box 2 is "box_2/mail_7" in the character's folder. A
    // mail that changes its box therefore needs a new file and the removal of the old one, as in
    // MoveMail.
    const std::string folder = CharacterFolder() + "/box_" + std::to_string(boxId) + "/";
    EnsureFolder(folder);
    return folder + name;
}

std::vector<int64_t>& MailCacheManager::LoadMailIDList()
{
    CacheState& state = State();
    if (!state.m_MailIDList) {
        // An unreadable or missing file counts as an empty list, and that is kept, so the disk is
        // not asked again before a Reset.
        state.m_MailIDList = Deserialize<std::vector<int64_t>>(GetCachingDataPath(MailIDListCacheKey, true),
                                                               &MailCacheManager::ParseMailIDList)
                                 .value_or(std::vector<int64_t>());
    }
    return *state.m_MailIDList;
}

MailCacheManager::BoxMap& MailCacheManager::LoadBoxMailIDList()
{
    CacheState& state = State();
    if (!state.m_BoxMailIDList) {
        BoxMapFile file =
            Deserialize<BoxMapFile>(GetCachingDataPath(MailBoxCacheKey, true), &MailCacheManager::ParseBoxMap)
                .value_or(BoxMapFile());
        state.m_BoxMailIDList = std::move(file.Boxes);
        // Moves that the file calls open began in an earlier process or before a Reset. Their
        // answers no longer count here, so they are in doubt.
        state.m_MovesInDoubt.insert(file.Moves.begin(), file.Moves.end());
    }
    return *state.m_BoxMailIDList;
}

std::vector<int64_t> MailCacheManager::LoadAllBoxMailIDList()
{
    std::vector<int64_t> ids;
    for (const auto& [box, entries] : LoadBoxMailIDList()) {
        for (const BoxMailEntry& entry : entries) {
            ids.push_back(entry.MailId);
        }
    }
    return ids;
}

int64_t MailCacheManager::GetBiggestMailID()
{
    return State()._biggestMailId;
}

void MailCacheManager::SaveMailIDList(const std::optional<std::vector<int64_t>>& idList)
{
    // No value leaves the stored list as it is, whereas an empty list is saved and empties it.
    if (!idList) {
        SdkLog("[MailCacheManager] save mail id list failed,id list is null");
        return;
    }
    // Callers may pass the loaded list itself: it arrives as a copy, because the parameter is an
    // optional, so the list is not assigned to itself.
    State().m_MailIDList = *idList;
    QueueWrite(GetCachingDataPath(MailIDListCacheKey, true), MailIDListText(*idList));
}

void MailCacheManager::SaveBoxMailIDList()
{
    BoxMap& boxes = LoadBoxMailIDList();
    for (auto& [box, entries] : boxes) {
        // Newest first is the order in which GetMailIDListWith pages. The sort is stable, so mails
        // of the same time keep their places from one save to the next.
        std::ranges::stable_sort(entries, std::greater<>(), &BoxMailEntry::CreateTime);
        if (!entries.empty()) {
            // Uses the newest mail of each box, which now stands first. With box 1 led by mail 40
            // and box 2 by mail 55 the value becomes 55, and it stays 55 when that mail is
            // removed.
            State()._biggestMailId = std::max(State()._biggestMailId, entries.front().MailId);
        }
    }
    QueueBoxMap();
}

void MailCacheManager::QueueBoxMap(std::function<void()> written)
{
    // Boxes and open moves share one file, so each write holds both. The text is made now; a later
    // change needs another call.
    QueueWrite(GetCachingDataPath(MailBoxCacheKey, true), BoxMapText(LoadBoxMailIDList(), MovesOnDisk()),
               std::move(written));
}

void MailCacheManager::RemoveMailIDList()
{
    // Cleared and not reset, because a reset list would be read again from the file, whose
    // deletion is only queued.
    if (State().m_MailIDList) {
        State().m_MailIDList->clear();
    }
    QueueDelete(GetCachingDataPath(MailIDListCacheKey, true),
                "[MailCacheManager] Fail to remove mail id list caching file: ");
}

void MailCacheManager::RemoveBoxMailIDList()
{
    if (State().m_BoxMailIDList) {
        State().m_BoxMailIDList->clear();
    }
    // The file also held the open moves. Those in memory stay, and the next QueueBoxMap writes
    // them again.
    QueueDelete(GetCachingDataPath(MailBoxCacheKey, true),
                "[MailCacheManager] Fail to remove box mail id list caching file: ");
}

void MailCacheManager::AddBoxMailID(int64_t mailId, int32_t boxId, double createTime, int32_t flags)
{
    // A box that the map lacks is made here. Only memory changes, so the caller follows up with
    // SaveBoxMailIDList, which also puts the new entry in its place by time.
    std::vector<BoxMailEntry>& entries = LoadBoxMailIDList()[boxId];
    // A mail that the box already lists keeps its time and flags; UpdateEntries and UpdateFlags
    // are there to change them.
    if (std::ranges::find(entries, mailId, &BoxMailEntry::MailId) == entries.end()) {
        entries.push_back({.MailId = mailId, .CreateTime = createTime, .Flags = flags});
    }
}

void MailCacheManager::RemoveBoxMailID(int64_t mailId, int32_t boxId)
{
    std::vector<BoxMailEntry>* entries = LoadBoxMailIDList().Find(boxId);
    if (!entries) {
        SdkLog("[MailCacheManager] RemoveBoxMailID faild,boxId is null");
        return;
    }
    EraseEntries(*entries, mailId);
}

int32_t MailCacheManager::GetBoxID(int64_t mailId)
{
    // The map is keyed by box, so finding a mail means scanning the boxes in turn; the first one
    // that lists it wins.
    for (const auto& [box, entries] : LoadBoxMailIDList()) {
        if (std::ranges::find(entries, mailId, &BoxMailEntry::MailId) != entries.end()) {
            return box;
        }
    }
    return BoxIdNotFound;
}

bool MailCacheManager::CheckMailIDIsExistInCache(int64_t mailId, int32_t boxId)
{
    const std::vector<BoxMailEntry>* entries = LoadBoxMailIDList().Find(boxId);
    return entries && std::ranges::find(*entries, mailId, &BoxMailEntry::MailId) != entries->end();
}

std::vector<BoxInfo> MailCacheManager::GetBoxInfo()
{
    std::vector<BoxInfo> infos;
    for (const auto& [box, entries] : LoadBoxMailIDList()) {
        // Removals leave emptied boxes in the map; they are not shown.
        if (entries.empty()) {
            continue;
        }
        const auto unread =
            std::ranges::count_if(entries, [](const BoxMailEntry& entry) { return !MailData::IsRead(entry.Flags); });
        infos.push_back({.BoxId = box,
                         .UnReadNum = static_cast<int32_t>(unread),
                         .TotalNum = static_cast<int32_t>(entries.size())});
    }
    return infos;
}

std::vector<int64_t> MailCacheManager::GetMailIdsWithNeedUpdateStatus()
{
    std::vector<int64_t> ids;
    for (const auto& [box, entries] : LoadBoxMailIDList()) {
        for (const BoxMailEntry& entry : entries) {
            if (!MailData::IsRead(entry.Flags)) {
                ids.push_back(entry.MailId);
            }
        }
    }
    return ids;
}

std::vector<int64_t> MailCacheManager::GetMailIDListWith(int32_t boxId, int64_t startMailId, int32_t pageNumber)
{
    const std::vector<BoxMailEntry>* entries = LoadBoxMailIDList().Find(boxId);
    if (!entries) {
        SdkLog("[MailCacheManager] GetMailIDListWith faild,boxId query mail null,boxId:{0}", boxId);
        return {};
    }
    const auto count = static_cast<int64_t>(entries->size());
    // A negative page size counts as 0 and gives an empty page.
    const auto page = static_cast<int64_t>(std::max(pageNumber, 0));
    const auto start = std::ranges::find(*entries, startMailId, &BoxMailEntry::MailId);
    int64_t first = 0;
    int64_t taken = std::min(count, page);
    // With entries 50, 40, 30, 20 and a page of 2, start 40 gives first = 2 and taken = min(4 - 2,
    // 2) = 2, so 30 and 20. Start 20 gives first = 4 and taken = 0, the end of the box. A start
    // that the box does not list begins at the top, with 50 and 40.
    if (start != entries->end()) {
        first = (start - entries->begin()) + 1;
        taken = std::min(count - first, page);
    }
    std::vector<int64_t> ids;
    for (int64_t i = first; i < first + taken; ++i) {
        ids.push_back((*entries)[static_cast<size_t>(i)].MailId);
    }
    return ids;
}

std::optional<std::vector<Ptr<MailData>>> MailCacheManager::LoadMails(int32_t boxId, int64_t startMailId,
                                                                      int32_t pageNumber)
{
    const std::vector<int64_t> ids = GetMailIDListWith(boxId, startMailId, pageNumber);
    // No value says that the box lists nothing for this page. A list that is merely short or empty
    // says that listed mails could not be read here.
    if (ids.empty()) {
        return std::nullopt;
    }
    return LoadMails(ids, boxId);
}

std::vector<Ptr<MailData>> MailCacheManager::LoadMails(const std::vector<int64_t>& mailIDs, int32_t boxId)
{
    std::vector<Ptr<MailData>> mails;
    std::vector<int64_t> toRequest;
    for (const int64_t id : mailIDs) {
        // Memory goes by the mail's id alone. The box matters only for the file's path and for the
        // entries dropped below.
        if (const auto cached = State().m_MailDataCache.find(id); cached != State().m_MailDataCache.end()) {
            mails.push_back(cached->second);
            continue;
        }
        const Ptr<MailData> read =
            Deserialize<Ptr<MailData>>(GetMailCachingDataPath(MailFileName(id), boxId), &ParseMailFile)
                .value_or(nullptr);
        // A file that holds a mail of another id is treated like a missing one.
        if (read && read->MailId() == id) {
            State().m_MailDataCache[id] = read;
            mails.push_back(read);
        } else {
            toRequest.push_back(id);
        }
    }
    // The entries go before the request, because AddBoxMailID ignores a mail that is still listed
    // and so would keep the old time and flags. This step changes and sorts the box map, so a
    // caller must not hold an iterator into a box across this method. The requested mails are not
    // in this result, which may be shorter than `mailIDs`.
    if (!toRequest.empty()) {
        if (std::vector<BoxMailEntry>* entries = LoadBoxMailIDList().Find(boxId)) {
            for (const int64_t id : toRequest) {
                EraseEntries(*entries, id);
            }
        }
        SaveBoxMailIDList();
        SDKMailImplement::SharedManager().GetMailBrief(toRequest, nullptr, 0, std::nullopt, false);
    }
    return mails;
}

std::vector<Ptr<MailData>> MailCacheManager::LoadMailsPublic(const std::vector<int64_t>& mailIDs, int32_t boxId)
{
    std::vector<int64_t> kept;
    for (const int64_t id : mailIDs) {
        // LoadMails requests whatever it cannot find, so ids that the box does not list are
        // dropped first and cause no request.
        if (CheckMailIDIsExistInCache(id, boxId)) {
            kept.push_back(id);
        }
    }
    return LoadMails(kept, boxId);
}

void MailCacheManager::SaveMail(const Ptr<MailData>& mail)
{
    if (!mail) {
        return;
    }
    State().m_MailDataCache[mail->MailId()] = mail;
    // A mail without its base part is listed with time 0, so it sorts behind those with a later
    // time.
    const double createTime = mail->Base ? mail->Base->CreateTime : 0;
    const int32_t flags = mail->Base ? mail->Base->Flags : 0;
    // Changes the box map in memory only. MoveMail calls SaveBoxMailIDList once, after its last
    // mail.
    AddBoxMailID(mail->MailId(), mail->BoxId(), createTime, flags);
    QueueWrite(GetMailCachingDataPath(MailFileName(mail->MailId()), mail->BoxId()), MailText(*mail));
}

void MailCacheManager::UpdateMail(const Ptr<MailData>& mail)
{
    if (!mail) {
        return;
    }
    // The box map is left alone, unlike in SaveMail: UpdateEntries and UpdateFlags set the entry
    // themselves before they come here.
    State().m_MailDataCache[mail->MailId()] = mail;
    QueueWrite(GetMailCachingDataPath(MailFileName(mail->MailId()), mail->BoxId()), MailText(*mail));
}

void MailCacheManager::RemoveFromAll(int64_t mailId, bool keepsFile)
{
    // Looked up before the entry is erased, since the path of the file needs the box. Neither list
    // is saved in this method; callers do that once for the whole batch.
    const int32_t box = GetBoxID(mailId);
    std::vector<int64_t>& ids = LoadMailIDList();
    if (const auto found = std::ranges::find(ids, mailId); found != ids.end()) {
        ids.erase(found);
    }
    // The id list above has been cleaned even so; without a box there is no entry to erase and no
    // path to delete.
    if (box == BoxIdNotFound) {
        SdkLog("[MailCacheManager] Failed remove mail,mailId: {0} is not found", mailId);
        return;
    }
    EraseEntries(LoadBoxMailIDList()[box], mailId);
    State().m_MailDataCache.erase(mailId);
    if (!keepsFile) {
        QueueDelete(GetMailCachingDataPath(MailFileName(mailId), box),
                    "[MailCacheManager] Fail to remove mail id list caching file: ");
    }
}

void MailCacheManager::RemoveMail(const std::vector<int64_t>& mailIds)
{
    if (mailIds.empty()) {
        return;
    }
    for (const int64_t id : mailIds) {
        RemoveFromAll(id);
    }
    SaveMailIDList(LoadMailIDList());
    SaveBoxMailIDList();
}

void MailCacheManager::RemoveMailWithBoxId(int32_t boxId, bool reserveUnreadOrAttachmentUnfetched)
{
    const std::vector<BoxMailEntry>* found = LoadBoxMailIDList().Find(boxId);
    if (!found) {
        SdkLog("[MailCacheManager] RemoveMailWithBoxId faild,boxId query mail null,boxId:{0}", boxId);
        return;
    }
    // A copy, since both LoadMails and RemoveFromAll change this box's entries while the loop
    // runs.
    const std::vector<BoxMailEntry> entries = *found;
    for (const BoxMailEntry& entry : entries) {
        if (reserveUnreadOrAttachmentUnfetched) {
            if (!MailData::IsRead(entry.Flags)) {
                continue;
            }
            // A mail that cannot be read here is kept: the server decides, and the next sync tells.
            const std::vector<Ptr<MailData>> mail = LoadMails({entry.MailId}, boxId);
            if (mail.empty() || (mail.front()->HasAttachment == 2 && !MailData::IsGetAttachment(entry.Flags))) {
                continue;
            }
        }
        RemoveFromAll(entry.MailId);
    }
    SaveMailIDList(LoadMailIDList());
    SaveBoxMailIDList();
}

void MailCacheManager::MoveMail(const std::vector<int64_t>& mailIds, int32_t boxID)
{
    // Grouped by the present box, which LoadMails and the paths of the old files need.
    const auto groups = ParseSameBoxMailIds<int64_t>(
        mailIds, [](const int64_t& id) { return id; },
        [](int64_t id) { SdkLog("MoveMail,Not found mailId's box.{0}", id); });
    if (groups.empty()) {
        return;
    }
    // The old files go last, once the new ones and the box map that lists them are written: a process that ends on
    // the way leaves a file too many, never a listed mail without its file.
    std::vector<std::string> oldFiles;
    for (const auto& [box, ids] : groups) {
        // Loaded before RemoveFromAll drops the mails from memory; the pointers in this list keep
        // them for SaveMail below.
        const std::vector<Ptr<MailData>> mails = LoadMails(ids, box);
        for (const int64_t id : ids) {
            RemoveFromAll(id, true);
            // A file that did not read goes even where the box stays.
            if (box != boxID ||
                std::ranges::none_of(mails, [id](const Ptr<MailData>& mail) { return mail->MailId() == id; })) {
                // For a mail that was read and stays in its box, the old path is also the new one,
                // and a deletion at the end would take the file just written.
                oldFiles.push_back(GetMailCachingDataPath(MailFileName(id), box));
            }
        }
        SaveMailIDList(LoadMailIDList());
        for (const Ptr<MailData>& mail : mails) {
            if (mail->Base) {
                // Set before the save, which asks the mail itself for its box, both for the entry
                // and for the path.
                mail->Base->BoxId = boxID;
                SaveMail(mail);
            }
        }
    }
    SaveBoxMailIDList();
    for (std::string& file : oldFiles) {
        QueueDelete(std::move(file), "[MailCacheManager] Fail to remove mail id list caching file: ");
    }
}

void MailCacheManager::UpdateEntries(const std::vector<int64_t>& mailIds, const char* notFound,
                                     const std::function<int32_t(int32_t)>& newFlags)
{
    // An id that no box lists is logged with `notFound`, which needs a {0} for the id.
    const auto groups = ParseSameBoxMailIds<int64_t>(
        mailIds, [](const int64_t& id) { return id; }, [notFound](int64_t id) { SdkLog(notFound, id); });
    for (const auto& [box, ids] : groups) {
        for (const Ptr<MailData>& mail : LoadMails(ids, box)) {
            if (!mail->Base) {
                continue;
            }
            // The new flags go to three places: the mail in memory, its entry in the box map, and
            // its file. The entry's copy lets GetBoxInfo count unread mails without opening files,
            // so the copies must stay equal.
            mail->Base->Flags = newFlags(mail->Base->Flags);
            // Looked up after LoadMails, which may have removed entries and sorted the box anew.
            std::vector<BoxMailEntry>& entries = LoadBoxMailIDList()[box];
            const auto entry = std::ranges::find(entries, mail->MailId(), &BoxMailEntry::MailId);
            if (entry != entries.end()) {
                *entry = {.MailId = mail->MailId(), .CreateTime = mail->Base->CreateTime, .Flags = mail->Base->Flags};
            }
            UpdateMail(mail);
        }
    }
    SaveBoxMailIDList();
}

void MailCacheManager::UpdateIsRead(const std::vector<int64_t>& mailIds, bool isRead)
{
    // 14 is binary 1110, so the mask clears the lowest bit and keeps the three above it: flags 12
    // become 13 when read and 12 again when unread. Higher bits are dropped.
    UpdateEntries(mailIds, "UpdateIsRead,Not found mailId's box.{0}",
                  [isRead](int32_t flags) { return (flags & 14) | (isRead ? 1 : 0); });
}

void MailCacheManager::UpdateGetAttachment(const std::vector<int64_t>& mailIds, bool getAttachment)
{
    // 7 is binary 0111, so the fourth bit is cleared and the three below it stay: flags 5 become
    // 13 with the attachment taken and 5 again without. Higher bits are dropped.
    UpdateEntries(mailIds, "UpdateGetAttachment,Not found mailId's box.{0}",
                  [getAttachment](int32_t flags) { return (flags & 7) | (getAttachment ? 8 : 0); });
}

void MailCacheManager::UpdateFlags(const std::vector<MailStatusChangeNotification>& notificatiions)
{
    if (notificatiions.empty()) {
        return;
    }
    // Each mail has its own new flags here, so the groups carry whole changes, where UpdateEntries
    // applies one rule to bare ids.
    const auto groups = ParseSameBoxMailIds<MailStatusChangeNotification>(
        notificatiions, [](const MailStatusChangeNotification& change) { return change.nmid; },
        [](int64_t id) { SdkLog("UpdateFlags,Not found mailId's box.{0}", id); });
    for (const auto& [box, changes] : groups) {
        std::vector<int64_t> ids;
        for (const MailStatusChangeNotification& change : changes) {
            ids.push_back(change.nmid);
        }
        for (const Ptr<MailData>& mail : LoadMails(ids, box)) {
            if (!mail->Base) {
                continue;
            }
            // Found for each mail, since LoadMails was asked only for ids taken from `changes`.
            const auto change = std::ranges::find(changes, mail->MailId(), &MailStatusChangeNotification::nmid);
            mail->Base->SetFlag(change->flags);
            std::vector<BoxMailEntry>& entries = LoadBoxMailIDList()[box];
            const auto entry = std::ranges::find(entries, mail->MailId(), &BoxMailEntry::MailId);
            if (entry != entries.end()) {
                *entry = {.MailId = mail->MailId(), .CreateTime = mail->Base->CreateTime, .Flags = mail->Base->Flags};
            }
            UpdateMail(mail);
        }
    }
    SaveBoxMailIDList();
}

void MailCacheManager::CheckMailIsDeleteInServer(const std::vector<int64_t>& requestIds,
                                                 const std::vector<Ptr<MailData>>& responseData)
{
    std::vector<int64_t> returned;
    for (const Ptr<MailData>& mail : responseData) {
        returned.push_back(mail->MailId());
    }
    // Asked for 1, 2 and 3 and answered with 1 and 3, the server no longer has 2, which is removed
    // here. So `responseData` must be the whole answer to `requestIds`: an id that it leaves out
    // counts as deleted.
    RemoveMail(MailTool::GetArrayNewValue(requestIds, returned));
}

void MailCacheManager::RecordMoves(const std::vector<int64_t>& mailIds, Action<> recorded)
{
    // Brings in the doubts that the file still holds before the file is written again. QueueBoxMap
    // alone would not ensure it, as its arguments may be evaluated in either order.
    LoadBoxMailIDList();
    for (const int64_t id : mailIds) {
        // Counted, because a mail can have several moves on the way. The first takes the count
        // from 0 to 1.
        ++State().m_MovesUnderWay[id];
    }
    if (!recorded) {
        QueueBoxMap();
    } else if (!Writer().IsRunning()) {
        // Without a writer nothing reaches the disk until the next start; the move does not wait for that.
        QueueBoxMap();
        engine::MainThread::Post(std::move(recorded));
    } else {
        // The writer's callback does no more than post, so `recorded` runs on the main thread,
        // after the writer has dealt with the file that notes the move.
        QueueBoxMap([recorded = std::move(recorded)] { engine::MainThread::Post(recorded); });
    }
}

void MailCacheManager::EndMoves(const std::vector<int64_t>& mailIds, bool answered)
{
    CacheState& state = State();
    // Kept for the comparison at the end, which spares a write that would change nothing. A mail
    // that passes from under way to in doubt is in both lists, and so is one with a second move
    // still open.
    const std::vector<int64_t> before = MovesOnDisk();
    for (const int64_t id : mailIds) {
        // A move recorded before the cache was dropped (another character, the end of the SDK) is none of its own.
        const auto found = state.m_MovesUnderWay.find(id);
        if (found == state.m_MovesUnderWay.end()) {
            continue;
        }
        // With two moves open the count falls to 1 and the mail stays under way; the second answer
        // removes it.
        if (--found->second <= 0) {
            state.m_MovesUnderWay.erase(found);
        }
        // An answer does not lift a doubt left by an earlier move; that is up to SettleBoxes.
        if (!answered) {
            state.m_MovesInDoubt.insert(id);
        }
    }
    if (MovesOnDisk() != before) {
        QueueBoxMap();
    }
}

std::vector<int64_t> MailCacheManager::UnsettledMoves()
{
    LoadBoxMailIDList();
    std::vector<int64_t> ids;
    for (const int64_t id : State().m_MovesInDoubt) {
        // A mail with a move under way has to wait, as the server could name its box from before
        // or after that move.
        if (!State().m_MovesUnderWay.contains(id)) {
            ids.push_back(id);
        }
    }
    return ids;
}

void MailCacheManager::SettleBoxes(const std::vector<int64_t>& askedIds, const std::vector<Ptr<MailData>>& serverMails)
{
    CacheState& state = State();
    LoadBoxMailIDList();
    // Such a mail is left alone in each step below: it is not moved, not removed, and keeps its
    // doubt for a later round.
    const auto isUnderWay = [&state](int64_t id) { return state.m_MovesUnderWay.contains(id); };
    std::vector<int64_t> returned;
    for (const Ptr<MailData>& mail : serverMails) {
        if (!mail || !mail->Base) {
            continue;
        }
        // Noted before the checks that skip a mail, so that a returned mail is not taken for a
        // deleted one further down.
        returned.push_back(mail->MailId());
        const int32_t box = GetBoxID(mail->MailId());
        if (isUnderWay(mail->MailId()) || box == BoxIdNotFound || box == mail->BoxId()) {
            continue;
        }
        SdkLog("[MailCacheManager] Mail {0} stands in box {1} on the server, not in box {2}: moved", mail->MailId(),
               mail->BoxId(), box);
        // Only the box comes from the server's copy. The mail that moves is the one in the cache,
        // with its own content and flags.
        MoveMail({mail->MailId()}, mail->BoxId());
    }
    std::vector<int64_t> gone;
    // What was asked for and not returned is gone from the server, so here too the answer must be
    // complete.
    for (const int64_t id : MailTool::GetArrayNewValue(askedIds, returned)) {
        if (!isUnderWay(id) && GetBoxID(id) != BoxIdNotFound) {
            gone.push_back(id);
        }
    }
    RemoveMail(gone);
    // Settles the returned mails and the missing ones alike. Doubts about ids that were not asked
    // for remain.
    for (const int64_t id : askedIds) {
        if (!isUnderWay(id)) {
            state.m_MovesInDoubt.erase(id);
        }
    }
    // Needed even when no mail moved or went, so that the doubts just lifted also leave the file.
    SaveBoxMailIDList();
}

std::string MailCacheManager::MailIDListText(const std::vector<int64_t>& ids)
{
    // ParseMailIDList must change along with this form. The mail files carry the same version
    // number, so raising it makes them unreadable as well.
    return Json::Object({{"version", kFileVersion}, {"mail_ids", Json::ArrayOf(ids)}}).Dump();
}

std::optional<std::vector<int64_t>> MailCacheManager::ParseMailIDList(const std::string& text)
{
    const std::optional<Json> body = VersionedBody(text, "mail_ids");
    if (!body || !body->IsArray()) {
        return std::nullopt;
    }
    std::vector<int64_t> ids;
    for (const Json& id : body->Items()) {
        // A single bad id voids the whole file, and LoadMailIDList then starts from an empty list.
        if (!id.IsInteger()) {
            return std::nullopt;
        }
        ids.push_back(id.AsInt64());
    }
    return ids;
}

std::string MailCacheManager::BoxMapText(const BoxMap& boxes, const std::vector<int64_t>& moves)
{
    Json list = Json::Array();
    for (const auto& [box, entries] : boxes) {
        Json mails = Json::Array();
        for (const BoxMailEntry& entry : entries) {
            // ParseBoxMap reads the three by position. Mail 7 with time 100.5 and flags 1 is [7,
            // 100.5, 1].
            mails.Add(Json::Array({entry.MailId, entry.CreateTime, entry.Flags}));
        }
        list.Add(Json::Object({{"box_id", box}, {"mails", mails}}));
    }
    return Json::Object({{"version", kBoxMapVersion}, {"boxes", list}, {"moves", Json::ArrayOf(moves)}}).Dump();
}

std::optional<MailCacheManager::BoxMapFile> MailCacheManager::ParseBoxMap(const std::string& text)
{
    const std::optional<std::pair<Json, int64_t>> file = VersionedFile(text);
    // A file of kFileVersion has no list of moves and loads without any; the next write turns it
    // into one of kBoxMapVersion.
    if (!file || (file->second != kFileVersion && file->second != kBoxMapVersion)) {
        return std::nullopt;
    }
    const Json& body = file->first.Get("boxes");
    if (!body.IsArray()) {
        return std::nullopt;
    }
    try {
        BoxMapFile read;
        if (file->second == kBoxMapVersion) {
            const Json& moves = file->first.Get("moves");
            // Required in this version: to load the boxes without it would lose the open moves
            // unnoticed.
            if (!moves.IsArray()) {
                return std::nullopt;
            }
            for (const Json& id : moves.Items()) {
                if (!id.IsInteger()) {
                    return std::nullopt;
                }
                read.Moves.push_back(id.AsInt64());
            }
        }
        BoxMap& boxes = read.Boxes;
        for (const Json& box : body.Items()) {
            const int32_t boxId = box.At("box_id").AsInt();
            // A box listed twice voids the file, as the second list would otherwise be appended to
            // the first.
            if (boxes.contains(boxId)) {
                return std::nullopt;
            }
            std::vector<BoxMailEntry>& entries = boxes[boxId];
            for (const Json& entry : box.At("mails").AsArray()) {
                if (entry.Size() != 3) {
                    return std::nullopt;
                }
                entries.push_back({.MailId = entry.At(0).AsInt64(),
                                   .CreateTime = entry.At(1).AsDouble(),
                                   .Flags = entry.At(2).AsInt()});
            }
        }
        return read;
    } catch (const FormatError&) {
        // The boxes read so far are dropped with `read`, so a damaged file gives nothing rather
        // than a part of the map.
        return std::nullopt;
    }
}

std::string MailCacheManager::MailText(const MailData& mail)
{
    return Json::Object({{"version", kFileVersion}, {"mail", mail.ToJson()}}).Dump();
}

Ptr<MailData> MailCacheManager::ParseMail(const std::string& text)
{
    const std::optional<Json> body = VersionedBody(text, "mail");
    // Null leads through ParseMailFile to LoadMails, which then requests the mail from the server.
    return body ? MailData::FromJson(*body) : nullptr;
}

} // namespace ZUB
