// Every file of the profile whose loss no server makes good, in every state that a kill at any moment of its save or
// a damage of it or of its copy leaves: the next read gives the last whole save, and leaves it on the disk twice.

#include "base/files/File.h"
#include "base/files/KeptFile.h"
#include "base/files/Path.h"
#include "core/prefs/FilePrefs.h"
#include "engine/platform/Folders.h"
#include "engine/platform/KeyStore.h"
#include "engine/platform/Preferences.h"
#include "sdk/android/DesktopPlayStore.h"
#include "sdk/eventlog/PendingRecords.h"
#include "sdk/pay/PayFiles.h"
#include "sdk/users/SdkUserTable.h"
#include "sdk/util/GlobalUtil.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/GoneWriter.h"
#include "support/core/CoreTest.h"

#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

namespace ZUB {
namespace {

using Mark = std::optional<int>;

/// One kept file, through the code that keeps it: a save of a mark, and a read as a new start makes it.
struct KeptStore
{
    const char* Name;
    std::function<std::string()> Path;
    std::function<void(int)> Save;
    std::function<Mark()> Load;
};

std::string InProfile(std::string_view name)
{
    return base::Path::Combine(engine::Folders::Persistent(), name);
}

Mark MarkOf(const std::string& text)
{
    return text.empty() ? std::nullopt : Mark(std::stoi(text));
}

/// The texts that the key store sealed under each key that a save made.
std::map<int, std::string>& SealedUnder()
{
    static std::map<int, std::string> sealed;
    return sealed;
}

const KeptStore kStores[] = {
    {"the preferences", [] { return InProfile("preferences.json"); },
     [](int mark) {
         engine::Preferences::SetInt("mark", mark);
         engine::Preferences::Save();
     },
     [] {
         engine::Preferences::Reload();
         const int mark = engine::Preferences::GetInt("mark");
         return mark == 0 ? Mark() : Mark(mark);
     }},
    {"the user table", [] { return SdkUserTable::SdkUserTablePath(); },
     [](int mark) {
         SdkUserTable::Ins().UpdateInfo(
             {.LoginType = 7, .LoginTimeStamp = mark, .UserId = "device", .UserName = std::to_string(mark)});
     },
     [] {
         SdkUserTable::Reset();
         const std::optional<SDKAuthChannelUserInfo> last = SdkUserTable::Ins().GetLastInfo();
         return last ? MarkOf(last->UserName) : Mark();
     }},
    // Each save makes a new key, under which it seals a text; the read tells which key the store holds.
    {"the key store", [] { return InProfile("keystore.key"); },
     [](int mark) {
         base::File::Delete(InProfile("keystore.key"));
         base::File::Delete(InProfile("keystore.key.copy"));
         SealedUnder()[mark] = engine::KeyStore::Protect("sealed");
     },
     [] {
         for (const auto& [mark, sealed] : SealedUnder()) {
             if (engine::KeyStore::Unprotect(sealed)) {
                 return Mark(mark);
             }
         }
         return Mark();
     }},
    {"the order list", [] { return GlobalUtil::sPayOrderListPath(); },
     [](int mark) {
         JsonObject orders;
         orders["order"] = Json::Object({{"mark", std::to_string(mark)}});
         PayFiles::WriteOrders(GlobalUtil::sPayOrderListPath(), orders);
     },
     []() -> Mark {
         const std::optional<JsonObject> orders = PayFiles::ReadOrders(GlobalUtil::sPayOrderListPath());
         const Json* order = orders ? orders->Find("order") : nullptr;
         return order ? MarkOf(order->Get("mark").Text()) : Mark();
     }},
    {"the payments to verify", [] { return GlobalUtil::sGplayCompletePaymentPath(); },
     [](int mark) {
         PayFiles::Payment payment;
         payment["order_id"] = std::to_string(mark);
         PayFiles::WritePayments(GlobalUtil::sGplayCompletePaymentPath(), {payment});
     },
     []() -> Mark {
         const auto payments = PayFiles::ReadPayments(GlobalUtil::sGplayCompletePaymentPath());
         return payments && !payments->empty() ? MarkOf(payments->back().GetOr("order_id")) : Mark();
     }},
    {"the pending log records", [] { return GlobalUtil::sLogInfoPath(); },
     [](int mark) {
         PendingRecords::SaveLogInfoAsync(TextMap{{"mark", std::to_string(mark)}});
         PendingRecords::Flush();
     },
     []() -> Mark {
         const std::vector<TextMap> records = PendingRecords::Read();
         return records.empty() ? Mark() : MarkOf(records.back().GetOr("mark"));
     }},
    // The desktop's stand-in for the phone's store, which keeps what the player paid for across runs.
    {"the store's purchases", [] { return InProfile("store.json"); },
     [](int mark) {
         DesktopPlayStore& store = DesktopPlayStore::I();
         base::KeptFile(InProfile("store.json"), "").Delete();
         store.Reset();
         store.SetStateFile(InProfile("store.json"));
         store.HoldPurchase("gem.pack", std::to_string(mark));
     },
     []() -> Mark {
         DesktopPlayStore& store = DesktopPlayStore::I();
         store.Reset();
         store.SetStateFile(InProfile("store.json"));
         const std::vector<Json> owned = store.Owned();
         return owned.empty() ? Mark() : MarkOf(owned.back().Get("obfuscatedProfileId").Text());
     }},
    {"a store of values", [] { return InProfile(".prefs/kept.json"); },
     [](int mark) { QEL::FilePrefs(InProfile(".prefs/kept.json")).Set("mark", mark); },
     []() -> Mark {
         QEL::FilePrefs prefs(InProfile(".prefs/kept.json"));
         const auto mark = prefs.Get<int64_t>("mark");
         return mark == 0 ? Mark() : Mark(static_cast<int>(mark));
     }},
};

/// What lies in one of the two files, or in the temporary file that a killed write of one left beside it.
enum class Held
{
    Nothing,
    Damaged,
    /// The last save but one, and the last.
    Old,
    New,
    /// For the copy: the last save but one as an older version wrote it, the text alone without its check.
    OldWithoutCheck
};

struct State
{
    const char* Name;
    Held File;
    Held Copy;
    /// A killed write's temporary file: the newer save, whole or cut.
    Held FileLeftover = Held::Nothing;
    Held CopyLeftover = Held::Nothing;
    /// The save that a start must find: 1 the old, 2 the new.
    Mark Found;
};

/// Every state of the two files, each missing, damaged or good, every moment of a save (the copy first, then the
/// file) at which a kill may cut it, and the copy that an older version left.
const State kStates[] = {
    {"both missing", Held::Nothing, Held::Nothing, Held::Nothing, Held::Nothing, {}},
    {"the file missing, the copy damaged", Held::Nothing, Held::Damaged, Held::Nothing, Held::Nothing, {}},
    {"the file missing, the copy good", Held::Nothing, Held::Old, Held::Nothing, Held::Nothing, 1},
    {"the file damaged, the copy missing", Held::Damaged, Held::Nothing, Held::Nothing, Held::Nothing, {}},
    {"both damaged", Held::Damaged, Held::Damaged, Held::Nothing, Held::Nothing, {}},
    {"the file damaged, the copy good", Held::Damaged, Held::Old, Held::Nothing, Held::Nothing, 1},
    {"the file good, the copy missing", Held::Old, Held::Nothing, Held::Nothing, Held::Nothing, 1},
    {"the file good, the copy damaged", Held::Old, Held::Damaged, Held::Nothing, Held::Nothing, 1},
    {"both good", Held::Old, Held::Old, Held::Nothing, Held::Nothing, 1},
    {"a kill as the copy's temporary file is written", Held::Old, Held::Old, Held::Nothing, Held::Damaged, 1},
    {"a kill once the copy's temporary file is written", Held::Old, Held::Old, Held::Nothing, Held::New, 1},
    {"a kill once the copy is renamed", Held::Old, Held::New, Held::Nothing, Held::Nothing, 2},
    {"a kill as the file's temporary file is written", Held::Old, Held::New, Held::Damaged, Held::Nothing, 2},
    {"a kill once the file's temporary file is written", Held::Old, Held::New, Held::New, Held::Nothing, 2},
    // A damage that still reads, such as a key with flipped bits: the copy's check decides.
    {"the file another whole text than its copy", Held::New, Held::Old, Held::Nothing, Held::Nothing, 1},
    {"the copy of an older version, written after the file", Held::New, Held::OldWithoutCheck, Held::Nothing,
     Held::Nothing, 2},
    {"the file damaged, the copy of an older version", Held::Damaged, Held::OldWithoutCheck, Held::Nothing,
     Held::Nothing, 1},
};

struct Damage
{
    const char* Name;
    std::function<std::string(const std::string&)> Apply;
};

const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"cut in half", [](const std::string& text) { return text.substr(0, text.size() / 2); }},
    {"its last byte but blanks cut",
     [](const std::string& text) { return text.substr(0, text.find_last_not_of(" \n")); }},
    {"garbage", [](const std::string& text) { return std::string(text.size() + 3, '\x9c'); }},
};

using Text = std::optional<std::string>;

/// Straight, not through the crash-safe helper, which would take the temporary files of gone writers away.
void Put(const std::string& path, const Text& text)
{
    base::File::Delete(path);
    if (text) {
        std::ofstream(path, std::ios::binary) << *text;
    }
}

Text Raw(const std::string& path)
{
    const std::optional<Bytes> bytes = base::File::TryReadBytes(path);
    return bytes ? Text(ToText(*bytes)) : std::nullopt;
}

class KeptFiles : public test::CoreTest
{
protected:
    KeptFiles()
    {
        SdkUserTable::Reset();
        SealedUnder().clear();
        test::AllowError("': the file cannot be read");
        test::AllowError("': the file is missing");
    }
    ~KeptFiles() override
    {
        SdkUserTable::Reset();
        DesktopPlayStore::I().Reset();
    }
};

TEST_F(KeptFiles, EveryStateThatAKillOrADamageLeavesGivesTheLastWholeSaveAndLeavesItOnTheDiskTwice)
{
    const pid_t writer = test::GoneWriter();
    for (const KeptStore& store : kStores) {
        SCOPED_TRACE(store.Name);
        const std::string path = store.Path();
        const std::string copy = path + ".copy";
        const base::KeptFile kept(path, store.Name);
        store.Save(1);
        const std::string oldFile = Raw(path).value();
        const std::string oldCopy = Raw(copy).value();
        store.Save(2);
        const std::string newFile = Raw(path).value();
        const std::string newCopy = Raw(copy).value();
        ASSERT_NE(oldFile, newFile);
        EXPECT_EQ(kept.ReadCopy(), newFile);

        for (const State& state : kStates) {
            const bool isDamaged = state.File == Held::Damaged || state.Copy == Held::Damaged;
            for (const Damage& damage : kDamages) {
                SCOPED_TRACE(base::Format("{0}, damaged: {1}", state.Name, damage.Name));
                const auto text = [&](Held held, bool isCopy) -> Text {
                    switch (held) {
                    case Held::Nothing:
                        return std::nullopt;
                    case Held::Damaged:
                        return damage.Apply(isCopy ? oldCopy : oldFile);
                    case Held::Old:
                        return isCopy ? oldCopy : oldFile;
                    case Held::New:
                        return isCopy ? newCopy : newFile;
                    case Held::OldWithoutCheck:
                        return oldFile;
                    }
                    return std::nullopt;
                };
                const auto leftover = [&](Held held, bool isCopy) -> Text {
                    const std::string& whole = isCopy ? newCopy : newFile;
                    return held == Held::Damaged ? Text(whole.substr(0, whole.size() / 3)) : text(held, isCopy);
                };
                Put(path, text(state.File, false));
                Put(copy, text(state.Copy, true));
                Put(base::Format("{0}.{1}.tmp", path, writer), leftover(state.FileLeftover, false));
                Put(base::Format("{0}.{1}.tmp", copy, writer), leftover(state.CopyLeftover, true));

                EXPECT_EQ(store.Load(), state.Found);
                if (state.Found) {
                    // What the read gave is on the disk twice before it returned.
                    const std::string& found = *state.Found == 1 ? oldFile : newFile;
                    EXPECT_EQ(Raw(path), found);
                    EXPECT_EQ(kept.ReadCopy(), found);
                }
                if (state.File == Held::Damaged) {
                    const bool isPayFile = std::string_view(store.Name).starts_with("the order") ||
                                           std::string_view(store.Name).starts_with("the payments");
                    EXPECT_TRUE(base::File::Exists(path + (isPayFile ? ".unreadable" : ".damaged")));
                }
                // Killed right after that read: the next start finds the same.
                EXPECT_EQ(store.Load(), state.Found);
                if (!isDamaged) {
                    break;
                }
            }
        }
    }
}

} // namespace
} // namespace ZUB
