/*
 * Plays the billing library's part behind the Java bridge: the registered classes all work on one
 * store that the whole process shares. A client made through the builders reads the parameter
 * objects, works on the store under its mutex and posts its answer to a listener through
 * `Java::Post`. A launch takes the next queued outcome, adds a purchase if that outcome calls for
 * one, and reports to the purchases listener; consuming takes the purchase out again. With a state
 * file set, each of these changes to the purchases is written at once. Products and the state file
 * belong before the first purchase, since they decide its type and whether it is kept.
 */
#include "sdk/android/DesktopPlayStore.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/Hash.h"
#include "base/crypto/SecureRandom.h"
#include "base/files/File.h"
#include "base/files/KeptFile.h"
#include "base/time/Clock.h"
#include "engine/java/Java.h"
#include "sdk/android/JavaArrayList.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace ZUB {
namespace {

using Outcome = DesktopPlayStore::Outcome;

// The two values that `getPurchaseState` returns. The purchase JSON has a different pair for the
// same states, see `OriginalJson`.
constexpr int kPurchased = 1;
constexpr int kPending = 2;

// One purchase from its launch until it is consumed. The store makes up `OrderId` itself; the
// order that the caller knows travels in `ProfileId`, which is where `HoldPurchase` puts it.
struct Purchase
{
    std::string ProductId;
    std::string Type = "inapp";
    std::string Token;
    std::string OrderId;
    std::string AccountId;
    std::string ProfileId;
    int State = kPurchased;
    bool IsAcknowledged = false;
    int64_t Time = 0;
};

// The state behind every client and every call of a test, guarded by `Mutex`. The mutex is not
// recursive, so the helpers that are handed a `Store` rely on the caller's lock and must not take
// it again.
struct Store
{
    mutable std::mutex Mutex;
    std::vector<DesktopPlayStore::Product> Products;
    std::string Key;
    // Oldest first; the number is used for `Fail` alone.
    std::deque<std::pair<Outcome, int>> Outcomes;
    bool IsAvailable = true;
    bool IsFeatureSupported = true;
    // While this is empty, purchases live in memory only.
    std::string StateFile;
    std::vector<Purchase> Owned;
    std::vector<std::string> Consumed;
    // Grows with each purchase that is added or loaded; consuming one does not shorten it.
    std::vector<std::string> Tokens;
    int Launches = 0;
    int Connections = 0;
    /// The purchases listener of the client that was built last.
    JavaObject Listener;
};

// The local static is created at the first call and stays until the process ends, which is why the
// lambdas of `Client` may hold a reference to it.
Store& TheStore()
{
    static Store store;
    return store;
}

// The package constant ends in a dot, so "Purchase" becomes
// "com.android.billingclient.api.Purchase".
std::string ClassName(const std::string& name)
{
    return DesktopPlayStore::kPackage + name;
}

// The getters own copies of the code and the message, so the Java thread can read a result long
// after the caller returned.
JavaObject Result(int code, const std::string& message = "")
{
    return JavaObject(ClassName("BillingResult"))
        .Define("getResponseCode", [code] { return static_cast<int64_t>(code); })
        .Define("getDebugMessage", [message] { return message; });
}

// The text that gets signed. A paid purchase has `purchaseState` 0 here but 1 from
// `getPurchaseState`, and a pending one has 4 here but 2 there, so the two scales must not be
// mixed.
Json OriginalJson(const Purchase& purchase)
{
    return Json::Object({{"orderId", purchase.OrderId},
                         {"packageName", "com.q7.game"},
                         {"productId", purchase.ProductId},
                         {"purchaseTime", purchase.Time},
                         {"purchaseState", purchase.State == kPurchased ? 0 : 4},
                         {"purchaseToken", purchase.Token},
                         {"obfuscatedAccountId", purchase.AccountId},
                         {"obfuscatedProfileId", purchase.ProfileId},
                         {"quantity", 1},
                         {"acknowledged", purchase.IsAcknowledged}});
}

// An HMAC-SHA256 over the exact bytes of the text, in Base64. Any change to the text, even in
// spacing, gives another signature. An empty key gives an empty signature.
std::string SignatureOf(const std::string& key, const std::string& text)
{
    return key.empty() ? "" : ToBase64(HmacSha256(AsBytes(key), AsBytes(text)));
}

/// Under the lock.
JavaObject PurchaseObject(const Store& store, const Purchase& purchase)
{
    // Dumped once, and the same string is signed and returned, so the signature fits what
    // `getOriginalJson` gives. The object is a snapshot: acknowledging or completing the purchase
    // later does not change objects that were handed out before.
    const std::string original = OriginalJson(purchase).Dump();
    const std::string signature = SignatureOf(store.Key, original);
    const JavaObject identifiers = JavaObject(ClassName("AccountIdentifiers"))
                                       .Define("getObfuscatedAccountId", [id = purchase.AccountId] { return id; })
                                       .Define("getObfuscatedProfileId", [id = purchase.ProfileId] { return id; });
    return JavaObject(ClassName("Purchase"))
        .Define("getProducts", [id = purchase.ProductId] { return JavaArrayList::New({JavaValue(id)}); })
        .Define("getPurchaseToken", [token = purchase.Token] { return token; })
        .Define("getPurchaseState", [state = purchase.State] { return static_cast<int64_t>(state); })
        .Define("getSignature", [signature] { return signature; })
        .Define("isAcknowledged", [ack = purchase.IsAcknowledged] { return ack; })
        .Define("getOriginalJson", [original] { return original; })
        .Define("getAccountIdentifiers", [identifiers] { return identifiers; });
}

// Copies what it needs out of the product, so the object stays valid when `SetProducts` replaces
// the list.
JavaObject DetailsObject(const DesktopPlayStore::Product& product)
{
    JavaObject details(ClassName("ProductDetails"));
    details.Define("getProductId", [id = product.Id] { return id; });
    details.Define("getProductType", [type = product.Type] { return type; });
    // Only the exact type "subs" makes a subscription; any other type is sold once. Both offer
    // getters exist either way, and the one that does not apply returns an empty object, so a
    // caller can ask for either and test the answer.
    if (product.Type == "subs") {
        // One offer with one pricing phase, nested as the callers walk it: offer, phases, list,
        // phase. The period is P1M whatever the product, and the offer token follows from the id:
        // "gold" gives "offer-gold".
        const JavaObject phase = JavaObject(ClassName("ProductDetails$PricingPhase"))
                                     .Define("getPriceAmountMicros", [micros = product.Micros] { return micros; })
                                     .Define("getPriceCurrencyCode", [code = product.Currency] { return code; })
                                     .Define("getFormattedPrice", [price = product.FormattedPrice] { return price; })
                                     .Define("getBillingPeriod", [] { return std::string("P1M"); })
                                     .Define("getRecurrenceMode", [] { return int64_t{1}; })
                                     .Define("getBillingCycleCount", [] { return int64_t{0}; });
        const JavaObject phases = JavaObject(ClassName("PricingPhases")).Define("getPricingPhaseList", [phase] {
            return JavaArrayList::New({JavaValue(phase)});
        });
        const JavaObject offer = JavaObject(ClassName("ProductDetails$SubscriptionOfferDetails"))
                                     .Define("getPricingPhases", [phases] { return phases; })
                                     .Define("getOfferToken", [id = product.Id] { return "offer-" + id; });
        details.Define("getSubscriptionOfferDetails", [offer] { return JavaArrayList::New({JavaValue(offer)}); });
        details.Define("getOneTimePurchaseOfferDetails", [] { return JavaObject(); });
    } else {
        const JavaObject offer = JavaObject(ClassName("ProductDetails$OneTimePurchaseOfferDetails"))
                                     .Define("getFormattedPrice", [price = product.FormattedPrice] { return price; })
                                     .Define("getPriceCurrencyCode", [code = product.Currency] { return code; });
        details.Define("getOneTimePurchaseOfferDetails", [offer] { return offer; });
        details.Define("getSubscriptionOfferDetails", [] { return JavaObject(); });
    }
    return details;
}

/// The store's purchases are what a player paid for: kept with a copy that checks itself, as the client's own files.
KeptFile StateOf(const Store& store)
{
    return KeptFile(store.StateFile, "The store's purchases");
}

// Rewrites the whole file from memory, so it has to run after the change and under the same lock.
// Products, the key and the queued outcomes are not part of it.
void SaveState(const Store& store)
{
    if (store.StateFile.empty()) {
        return;
    }
    Json owned = Json::Array();
    for (const Purchase& purchase : store.Owned) {
        owned.Add(Json::Object({{"product_id", purchase.ProductId},
                                {"type", purchase.Type},
                                {"token", purchase.Token},
                                {"order_id", purchase.OrderId},
                                {"account_id", purchase.AccountId},
                                {"profile_id", purchase.ProfileId},
                                {"state", purchase.State},
                                {"acknowledged", purchase.IsAcknowledged},
                                {"time", purchase.Time}}));
    }
    // Both arrays are written even when they are empty, because `StateIn` refuses a text in which
    // either is not an array.
    StateOf(store).Write(Json::Object({{"owned", owned}, {"consumed", Json::ArrayOf(store.Consumed)}}).Dump(),
                         File::Access::OwnerOnly);
}

// Decides what counts as a readable state: an object with both arrays. The entries themselves are
// not checked here; `LoadState` fills in defaults for some of their fields.
std::optional<Json> StateIn(std::string_view text)
{
    std::optional<Json> json = Json::TryParse(text);
    if (!json || !json->IsObject() || !json->Get("owned").IsArray() || !json->Get("consumed").IsArray()) {
        return std::nullopt;
    }
    return json;
}

// Replaces the purchases in memory with those of the file, under the caller's lock. If no text
// passes `StateIn`, it returns before anything is cleared and memory stays as it was.
void LoadState(Store& store)
{
    // `StateIn` runs twice, once as the test for a usable text and once to get the parsed value.
    const std::optional<std::string> text = StateOf(store).Read(
        KeptFile::ReadsWhen([](std::string_view text) { return StateIn(text).has_value(); }), File::Access::OwnerOnly);
    const std::optional<Json> json = text ? StateIn(*text) : std::nullopt;
    if (!json) {
        return;
    }
    store.Owned.clear();
    for (const Json& entry : json->Get("owned").Items()) {
        // An entry without a usable state counts as paid, without the flag as not acknowledged,
        // and without a time as made at 0.
        store.Owned.push_back({.ProductId = entry.Get("product_id").Text(),
                               .Type = entry.Get("type").Text(),
                               .Token = entry.Get("token").Text(),
                               .OrderId = entry.Get("order_id").Text(),
                               .AccountId = entry.Get("account_id").Text(),
                               .ProfileId = entry.Get("profile_id").Text(),
                               .State = entry.Get("state").IntOr(kPurchased),
                               .IsAcknowledged = entry.Get("acknowledged").BoolOr(false),
                               .Time = entry.Get("time").Int64Or(0)});
        store.Tokens.push_back(store.Owned.back().Token);
    }
    store.Consumed.clear();
    for (const Json& token : json->Get("consumed").Items()) {
        store.Consumed.push_back(token.Text());
    }
}

/// Under the lock.
Purchase& AddPurchase(Store& store, const std::string& productId, const std::string& profileId,
                      const std::string& accountId, int state)
{
    // The type is not set here, so it starts as "inapp". The order id takes at most 16 digits
    // after its prefix.
    Purchase purchase{.ProductId = productId,
                      .Token = "play-token-" + NewGuidDigits() + NewGuidDigits(),
                      .OrderId = "GPA.3391-" + NewGuidDigits().substr(0, 16),
                      .AccountId = accountId,
                      .ProfileId = profileId,
                      .State = state,
                      .Time = Clock::Now().ToUnixMilliseconds()};
    // The product list supplies the type. A product that is not listed keeps "inapp", so a
    // subscription added before `SetProducts` would be missing when a client queries "subs".
    for (const DesktopPlayStore::Product& product : store.Products) {
        if (product.Id == productId) {
            purchase.Type = product.Type;
        }
    }
    // The token has to be copied before the next line moves the purchase away.
    store.Tokens.push_back(purchase.Token);
    store.Owned.push_back(std::move(purchase));
    SaveState(store);
    // The reference points into the vector and holds only until `Owned` changes again, so callers
    // use it under the same lock.
    return store.Owned.back();
}

// Wraps each object in the element type that `JavaArrayList` takes. No objects give an empty list,
// not a null one.
JavaObject ListOf(const std::vector<JavaObject>& objects)
{
    std::vector<JavaValue> items(objects.begin(), objects.end());
    return JavaArrayList::New(items);
}

// Plays one purchase screen from start to end: reads what is bought and for whom, settles the
// outcome under the lock, and posts a single `onPurchasesUpdated`.
void Launch(const JavaObject& params)
{
    Store& store = TheStore();
    const std::string accountId = params.Get<std::string>("ObfuscatedAccountId");
    const std::string profileId = params.Get<std::string>("ObfuscatedProfileId");
    std::string productId;
    // One launch buys one product: if the list has several entries, the last one's id is kept.
    for (const JavaValue& item : JavaArrayList::Items(params.Get<JavaObject>("ProductDetailsParamsList"))) {
        productId = item.As<JavaObject>().Get<JavaObject>("ProductDetails").Call<std::string>("getProductId");
    }
    const std::scoped_lock lock(store.Mutex);
    ++store.Launches;
    // The pair is copied, since `pop_front` destroys the queued one. With `Cancel` and then `Fail`
    // with code 6 in the queue, the first launch reports 1, the second 6, and a third finds the
    // queue empty and is accepted.
    auto [outcome, code] = store.Outcomes.empty() ? std::pair(Outcome::Accept, 0) : store.Outcomes.front();
    if (!store.Outcomes.empty()) {
        store.Outcomes.pop_front();
    }
    JavaObject listener = store.Listener;
    JavaObject result;
    // Stays empty unless a purchase is made, so the listener gets no list after a cancel or a
    // failure.
    JavaObject purchases;
    switch (outcome) {
    case Outcome::Accept:
    case Outcome::Pending: {
        const Purchase& purchase =
            AddPurchase(store, productId, profileId, accountId, outcome == Outcome::Accept ? kPurchased : kPending);
        // A pending purchase also reports code 0. The listener can tell it from a paid one only by
        // the state inside the purchase.
        result = Result(0);
        purchases = ListOf({PurchaseObject(store, purchase)});
        break;
    }
    case Outcome::Cancel:
        result = Result(1, "The user canceled.");
        break;
    case Outcome::Fail:
        result = Result(code, "The purchase failed.");
        break;
    case Outcome::LoseService:
        result = Result(-1, "Service connection is disconnected.");
        break;
    }
    // The lambda holds its own copies and does not touch the store, so it needs no lock when it
    // runs.
    Java::Post([listener, result, purchases] { listener.Call("onPurchasesUpdated", result, purchases); });
}

// Every client is a new object over the same store, so purchases made through one are seen by the
// others. Each method copies what it needs under the lock and lets the Java calls to the listener
// run later, in the posted lambda.
JavaObject Client()
{
    Store& store = TheStore();
    JavaObject client(ClassName("BillingClient"));
    client.Define("startConnection", [&store](const JavaObject& listener) {
        // Availability is settled when the connection starts, not when the answer arrives, so a
        // `SetAvailable` in between does not change it.
        bool isAvailable = false;
        {
            const std::scoped_lock lock(store.Mutex);
            ++store.Connections;
            isAvailable = store.IsAvailable;
        }
        Java::Post([listener, isAvailable] {
            listener.Call("onBillingSetupFinished",
                          isAvailable ? Result(0) : Result(3, "Billing service unavailable on device."));
        });
    });
    client.Define("endConnection", [] {});
    client.Define("isFeatureSupported", [&store](const std::string& feature) {
        const std::scoped_lock lock(store.Mutex);
        // Any feature other than `kFeature` is answered with -2, even while features are switched
        // on.
        return Result(feature == DesktopPlayStore::kFeature && store.IsFeatureSupported ? 0 : -2);
    });
    client.Define("queryProductDetailsAsync", [&store](const JavaObject& params, const JavaObject& listener) {
        // The lock lives as long as the `if` statement and is gone before the loop below. It must
        // not last longer, since the loop locks the same mutex again.
        if (const std::scoped_lock lock(store.Mutex); !store.IsFeatureSupported) {
            Java::Post([listener] {
                listener.Call("onProductDetailsResponse", Result(-2, "Product details are not supported."), ListOf({}));
            });
            return;
        }
        std::vector<JavaObject> details;
        for (const JavaValue& item : JavaArrayList::Items(params.Get<JavaObject>("ProductList"))) {
            const auto query = item.As<JavaObject>();
            const std::string id = query.Get<std::string>("ProductId");
            const std::string type = query.Get<std::string>("ProductType");
            const std::scoped_lock lock(store.Mutex);
            for (const DesktopPlayStore::Product& product : store.Products) {
                // Id and type must both match. An id that is not sold, or is asked for under the
                // wrong type, is simply left out of the list, and the result is still 0.
                if (product.Id == id && product.Type == type) {
                    details.push_back(DetailsObject(product));
                }
            }
        }
        Java::Post([listener, details] { listener.Call("onProductDetailsResponse", Result(0), ListOf(details)); });
    });
    client.Define("launchBillingFlow", [](const JavaObject& /*activity*/, const JavaObject& params) {
        Launch(params);
        // Says only that the screen was launched. How the purchase ended reaches the listener
        // through `Launch`, even if it fails.
        return Result(0);
    });
    client.Define("queryPurchasesAsync", [&store](const JavaObject& params, const JavaObject& listener) {
        const std::string type = params.Get<std::string>("ProductType");
        std::vector<JavaObject> owned;
        {
            const std::scoped_lock lock(store.Mutex);
            for (const Purchase& purchase : store.Owned) {
                // Pending purchases of the type are listed too; the caller has to look at their
                // state.
                if (purchase.Type == type) {
                    owned.push_back(PurchaseObject(store, purchase));
                }
            }
        }
        Java::Post([listener, owned] { listener.Call("onQueryPurchasesResponse", Result(0), ListOf(owned)); });
    });
    client.Define("consumeAsync", [&store](const JavaObject& params, const JavaObject& listener) {
        const std::string token = params.Get<std::string>("PurchaseToken");
        // The answer unless a paid purchase has this token. A pending purchase, an unknown token
        // and a second try with a consumed token all end in 8.
        int code = 8;
        {
            const std::scoped_lock lock(store.Mutex);
            const auto owned = std::ranges::find(store.Owned, token, &Purchase::Token);
            if (owned != store.Owned.end() && owned->State == kPurchased) {
                store.Owned.erase(owned);
                store.Consumed.push_back(token);
                SaveState(store);
                code = 0;
            }
        }
        Java::Post([listener, code, token] { listener.Call("onConsumeResponse", Result(code), token); });
    });
    client.Define("acknowledgePurchase", [&store](const JavaObject& params, const JavaObject& listener) {
        const std::string token = params.Get<std::string>("PurchaseToken");
        {
            const std::scoped_lock lock(store.Mutex);
            for (Purchase& purchase : store.Owned) {
                // The flag is only ever raised: purchases that were acknowledged earlier keep it
                // when another token comes in.
                purchase.IsAcknowledged = purchase.IsAcknowledged || purchase.Token == token;
            }
            SaveState(store);
        }
        Java::Post([listener] { listener.Call("onAcknowledgePurchaseResponse", Result(0)); });
    });
    return client;
}

// Each `newBuilder` call makes a fresh builder with its own object, so parameters of one request
// do not leak into the next.
void RegisterBuilder(const std::string& name, std::vector<std::string> setters)
{
    Java::RegisterClass(ClassName(name)).Define("newBuilder", [name, setters] {
        return DesktopBuilder(ClassName(name), setters);
    });
}

} // namespace

DesktopPlayStore& DesktopPlayStore::Install()
{
    JavaArrayList::Install();
    // This builder is written by hand because its listener goes into the store, not into a field
    // of the built object.
    Java::RegisterClass(ClassName("BillingClient")).Define("newBuilder", [](const JavaObject& /*activity*/) {
        const JavaObject builder(ClassName("BillingClient$Builder"));
        builder.Define("setListener", [](const JavaObject& listener) {
            const std::scoped_lock lock(TheStore().Mutex);
            // Takes effect at once, before `build`, and replaces the listener of any earlier
            // client.
            TheStore().Listener = listener;
        });
        builder.Define("enablePendingPurchases", [] {});
        builder.Define("build", [] { return Client(); });
        return builder;
    });
    // The setter names decide the field names that `Client` and `Launch` read: "setProductId"
    // fills "ProductId". Renaming one means changing the matching `Get` as well.
    RegisterBuilder("QueryProductDetailsParams$Product", {"setProductId", "setProductType"});
    RegisterBuilder("QueryProductDetailsParams", {"setProductList"});
    RegisterBuilder("BillingFlowParams",
                    {"setObfuscatedAccountId", "setObfuscatedProfileId", "setProductDetailsParamsList"});
    RegisterBuilder("BillingFlowParams$ProductDetailsParams", {"setProductDetails", "setOfferToken"});
    RegisterBuilder("QueryPurchasesParams", {"setProductType"});
    RegisterBuilder("ConsumeParams", {"setPurchaseToken"});
    RegisterBuilder("AcknowledgePurchaseParams", {"setPurchaseToken"});
    return I();
}

// The object has no data of its own; its methods all go to `TheStore`.
DesktopPlayStore& DesktopPlayStore::I()
{
    static DesktopPlayStore store;
    return store;
}

void DesktopPlayStore::SetProducts(std::vector<Product> products)
{
    const std::scoped_lock lock(TheStore().Mutex);
    TheStore().Products = std::move(products);
}

void DesktopPlayStore::SetSigningKey(std::string key)
{
    const std::scoped_lock lock(TheStore().Mutex);
    TheStore().Key = std::move(key);
}

void DesktopPlayStore::SetNextOutcome(Outcome outcome, int code)
{
    const std::scoped_lock lock(TheStore().Mutex);
    TheStore().Outcomes.emplace_back(outcome, code);
}

void DesktopPlayStore::SetAvailable(bool isAvailable)
{
    const std::scoped_lock lock(TheStore().Mutex);
    TheStore().IsAvailable = isAvailable;
}

void DesktopPlayStore::SetFeatureSupported(bool isSupported)
{
    const std::scoped_lock lock(TheStore().Mutex);
    TheStore().IsFeatureSupported = isSupported;
}

// Purchases held before this call are dropped if the file has a readable state, so the file comes
// first and `HoldPurchase` after it.
void DesktopPlayStore::SetStateFile(std::string path)
{
    const std::scoped_lock lock(TheStore().Mutex);
    TheStore().StateFile = std::move(path);
    LoadState(TheStore());
}

void DesktopPlayStore::HoldPurchase(const std::string& productId, const std::string& orderId,
                                    const std::string& obfuscatedAccountId)
{
    const std::scoped_lock lock(TheStore().Mutex);
    AddPurchase(TheStore(), productId, orderId, obfuscatedAccountId, kPurchased);
}

void DesktopPlayStore::CompletePending()
{
    Store& store = TheStore();
    const std::scoped_lock lock(store.Mutex);
    std::vector<JavaObject> completed;
    for (Purchase& purchase : store.Owned) {
        if (purchase.State == kPending) {
            purchase.State = kPurchased;
            // Built after the state has changed, so the object, its JSON and its signature all
            // show a paid purchase.
            completed.push_back(PurchaseObject(store, purchase));
        }
    }
    SaveState(store);
    // One call carries all completed purchases. With nothing completed or no listener nobody is
    // called, but the purchases are paid all the same and a query finds them.
    if (!completed.empty() && store.Listener) {
        Java::Post([listener = store.Listener, completed] {
            listener.Call("onPurchasesUpdated", Result(0), ListOf(completed));
        });
    }
}

int DesktopPlayStore::Launches() const
{
    const std::scoped_lock lock(TheStore().Mutex);
    return TheStore().Launches;
}

int DesktopPlayStore::Connections() const
{
    const std::scoped_lock lock(TheStore().Mutex);
    return TheStore().Connections;
}

// Gives pending purchases as well, with `purchaseState` 4.
std::vector<Json> DesktopPlayStore::Owned() const
{
    const std::scoped_lock lock(TheStore().Mutex);
    std::vector<Json> owned;
    for (const Purchase& purchase : TheStore().Owned) {
        owned.push_back(OriginalJson(purchase));
    }
    return owned;
}

std::vector<std::string> DesktopPlayStore::Consumed() const
{
    const std::scoped_lock lock(TheStore().Mutex);
    return TheStore().Consumed;
}

std::vector<std::string> DesktopPlayStore::Tokens() const
{
    const std::scoped_lock lock(TheStore().Mutex);
    return TheStore().Tokens;
}

void DesktopPlayStore::Reset()
{
    Store& store = TheStore();
    const std::scoped_lock lock(store.Mutex);
    store.Products.clear();
    store.Key.clear();
    store.Outcomes.clear();
    store.IsAvailable = true;
    store.IsFeatureSupported = true;
    // Only the path is forgotten. Nothing is saved here, so the file keeps its purchases and
    // `SetStateFile` with the same path brings them back.
    store.StateFile.clear();
    store.Owned.clear();
    store.Consumed.clear();
    store.Tokens.clear();
    store.Launches = 0;
    store.Connections = 0;
    store.Listener = {};
}

} // namespace ZUB
