/*
 * Forwards events and session parameters to the attribution SDK, and remembers the attribution
 * that the SDK reports. BootstrapInit registers the proxy; Init then loads the attribution saved
 * by an earlier run, starts the SDK and opens the gate in Started, through which the event and
 * parameter calls pass. The SDK's reports arrive in AttributionChangedDelegate, which moves to the
 * main thread, updates the shared static copy, fires an event and saves the copy if it differs.
 * TrackerName and CampaignName read that copy.
 */
#include "online/analytics/AdjustAnalyticsProxy.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/FormatArg.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/sdkhost/SDKMgr.h"
#include "engine/platform/Folders.h"

#include <array>

namespace QEL {
namespace {

// Stands in for a field that the SDK reported blank, both in memory and in the saved file.
constexpr std::string_view kEmpty = "empty";

using Field = std::string AttributionInfo::*;
// The order is also the order of the lines in the saved file. Changing it would make existing
// files load into the wrong fields.
constexpr std::array<Field, 8> kFields{&AttributionInfo::adid,        &AttributionInfo::network,
                                       &AttributionInfo::adgroup,     &AttributionInfo::campaign,
                                       &AttributionInfo::creative,    &AttributionInfo::clickLabel,
                                       &AttributionInfo::trackerName, &AttributionInfo::trackerToken};

// Gives nothing before Init or for a field that was reported blank, so callers need not know the
// placeholder.
std::optional<std::string> Stored(const std::string& value)
{
    if (!AdjustAnalyticsProxy::AdjustInited() || value == kEmpty) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void AdjustAnalyticsProxy::BootstrapInit()
{
    if (AttributionSdk::Installed() && !P(Mode::Adjust)) {
        Register(New<AdjustAnalyticsProxy>());
    }
}

void AdjustAnalyticsProxy::DebugAdjust(const std::string& msg)
{
    if (sAdjustDebugMode) {
        D::I().Log("{0}", msg);
    }
}

// The gate for calls to the SDK: before Init it logs the given text as an error and returns null,
// and the caller then does nothing.
AttributionSdk* AdjustAnalyticsProxy::Started(const std::string& what)
{
    if (!s_Inited) {
        D::Error("!AdjustInited {0}", what);
        return nullptr;
    }
    return AttributionSdk::Installed().get();
}

void AdjustAnalyticsProxy::Init(const InitCallBack& cb, const std::string& arg1, const std::string& arg2,
                                const std::string& /*arg3*/, bool debugMode, const std::vector<std::string>& extra)
{
    // Taken over on every call, so a repeated Init can still switch the debug log on or off,
    // though the SDK's own settings remain those of the first.
    sAdjustDebugMode = debugMode;
    if (s_Inited) {
        DebugAdjust("InitAdjust Aready Init?");
    } else {
        AttributionSdk::Config config{.AppToken = arg1, .IsSandbox = debugMode, .IsVerbose = debugMode};
        // The secret needs five numbers. With four or fewer it stays unset, and entries after the
        // fifth are ignored.
        if (extra.size() > 4) {
            std::array<int64_t, 5> secret{};
            try {
                for (size_t i = 0; i < secret.size(); ++i) {
                    secret.at(i) = Parse<int64_t>(extra[i]);
                }
                // Assigned only after all five have been parsed: one bad number leaves the whole
                // secret unset, and Init goes on without it.
                config.AppSecret = secret;
            } catch (const std::exception& error) {
                DebugAdjust(std::string("InitAdjust setAppSecret Exception: ") + error.what());
            }
        }
        // Loaded before the SDK starts, so that its first report is compared with the values of
        // the last run and an unchanged one is not saved again.
        LoadAttribution();
        // The open UDID identifies the device, and so stays out of the log.
        D::I().Log("Adjust.addSessionCallbackParameter open_udid");
        AttributionSdk& sdk = *AttributionSdk::Installed();
        sdk.AddSessionCallbackParameter("open_udid", arg2);
        sdk.Start(config, &AttributionChangedDelegate);
        s_Inited = true;
    }
    // A repeated Init reports success as well, so its caller is not left waiting.
    ReportOk(cb);
}

void AdjustAnalyticsProxy::TraceEventAdjust(const std::string& name, const std::string& parameterName,
                                            const std::string& parameterValue)
{
    AttributionSdk* sdk = Started("TraceEventAdjust name: " + name + " Adjust not init?");
    if (!sdk) {
        return;
    }
    AttributionSdk::Event event{.Token = name};
    // An empty parameter name means an event without parameters; the value is then ignored.
    if (!parameterName.empty()) {
        event.CallbackParameters[parameterName] = parameterValue;
    }
    sdk->TrackEvent(event);
}

void AdjustAnalyticsProxy::TraceEvent(const std::string& name)
{
    TraceEventAdjust(name, "", "");
}

void AdjustAnalyticsProxy::TraceEvent(const std::string& name, const std::string& parameterName, int value)
{
    TraceEventAdjust(name, parameterName, std::to_string(value));
}

void AdjustAnalyticsProxy::TraceEventL(const std::string& name, const std::string& parameterName, int64_t value)
{
    TraceEventAdjust(name, parameterName, std::to_string(value));
}

void AdjustAnalyticsProxy::TraceEventD(const std::string& name, const std::string& parameterName, double value)
{
    TraceEventAdjust(name, parameterName, base::ToString(value));
}

void AdjustAnalyticsProxy::TraceEvent(const std::string& name, const SDKAnalytics::Parameters* value)
{
    AttributionSdk* sdk = Started("TraceEventAdjust name: " + name + " Adjust not init?");
    if (!sdk) {
        return;
    }
    // Without a list the event goes out by its name alone.
    if (!value) {
        TraceEventAdjust(name, "", "");
        return;
    }
    AttributionSdk::Event event{.Token = name};
    for (const SDKAnalyticsParameter& parameter : *value) {
        // This reserved name carries the revenue in dollars and is not sent as a parameter. A list
        // of __revenue 4.99 and level 3 sets RevenueUsd to 4.99 and sends level alone as a
        // parameter.
        if (parameter.ParameterName == "__revenue") {
            event.RevenueUsd = parameter.ValueD;
        } else if (parameter.VType >= SDKAnalyticsParameter::P_TYPE_I &&
                   parameter.VType <= SDKAnalyticsParameter::P_TYPE_S) {
            // The test before this relies on the order of the type constants. A parameter whose
            // type lies outside that range is left out of the event.
            event.CallbackParameters[parameter.ParameterName] = parameter.ValueText();
        }
    }
    sdk->TrackEvent(event);
}

void AdjustAnalyticsProxy::AddSessionPartnerParameter(const std::string& key, const std::string& value)
{
    if (AttributionSdk* sdk = Started("AddSessionPartnerParameter key: " + key + " value: " + value)) {
        sdk->AddSessionPartnerParameter(key, value);
    }
}

void AdjustAnalyticsProxy::AddSessionCallbackParameter(const std::string& key, const std::string& value)
{
    if (AttributionSdk* sdk = Started("AddSessionCallbackParameter key: " + key + " value: " + value)) {
        sdk->AddSessionCallbackParameter(key, value);
    }
}

void AdjustAnalyticsProxy::RemoveSessionPartnerParameter(const std::string& key)
{
    if (AttributionSdk* sdk = Started("RemoveSessionPartnerParameter key: " + key)) {
        sdk->RemoveSessionPartnerParameter(key);
    }
}

void AdjustAnalyticsProxy::RemoveSessionCallbackParameter(const std::string& key)
{
    if (AttributionSdk* sdk = Started("RemoveSessionPartnerParameter key: " + key)) {
        sdk->RemoveSessionCallbackParameter(key);
    }
}

void AdjustAnalyticsProxy::ResetSessionPartnerParameters()
{
    if (AttributionSdk* sdk = Started("ResetSessionPartnerParameters....")) {
        sdk->ResetSessionPartnerParameters();
    }
}

void AdjustAnalyticsProxy::ResetSessionCallbackParameters()
{
    if (AttributionSdk* sdk = Started("ResetSessionCallbackParameters....")) {
        sdk->ResetSessionCallbackParameters();
    }
}

std::string AdjustAnalyticsProxy::GetADID()
{
    // Before Init the result is an empty string, with an error in the log.
    AttributionSdk* sdk = Started("GetADID....");
    return sdk ? sdk->GetAdid() : std::string();
}

void AdjustAnalyticsProxy::OnAppPauseChange(bool isPause)
{
    // Tests the flag directly and not through Started, so a pause that comes before Init logs no
    // error.
    if (!s_Inited) {
        return;
    }
    if (isPause) {
        AttributionSdk::Installed()->OnPause();
    } else {
        AttributionSdk::Installed()->OnResume();
    }
}

std::optional<std::string> AdjustAnalyticsProxy::TrackerName()
{
    return Stored(s_Attribution.trackerName);
}

std::optional<std::string> AdjustAnalyticsProxy::CampaignName()
{
    return Stored(s_Attribution.campaign);
}

std::string AdjustAnalyticsProxy::AdjustAttributionInfoRecordPath()
{
    return Path::Combine(Folders::Persistent(), "adjustattributioninfo.info");
}

void AdjustAnalyticsProxy::LoadAttribution()
{
    try {
        const std::optional<std::string> text = File::TryReadText(AdjustAttributionInfoRecordPath());
        // With no saved text the attribution keeps the values it had, and the SDK's first report
        // fills it.
        if (!text || text->empty()) {
            return;
        }
        const std::vector<std::string> pieces = Split(*text, '\n');
        // A record that is too short is dropped whole, so that the fields do not end up half old
        // and half new.
        if (pieces.size() < kFields.size()) {
            return;
        }
        DebugAdjust("LoadAttribution content: " + *text);
        for (size_t i = 0; i < kFields.size(); ++i) {
            s_Attribution.*kFields.at(i) = pieces[i];
        }
    } catch (const std::exception& error) {
        DebugAdjust(std::string("LoadAttribution Exception: ") + error.what());
    }
}

void AdjustAnalyticsProxy::SaveAttribution()
{
    std::string text;
    for (Field field : kFields) {
        // One line per field, in the order that LoadAttribution expects.
        text += s_Attribution.*field + "\n";
    }
    DebugAdjust("SaveAttribution content: " + text);
    try {
        File::WriteText(AdjustAttributionInfoRecordPath(), text);
    } catch (const std::exception& error) {
        DebugAdjust(std::string("SaveAttribution Exception: ") + error.what());
    }
}

void AdjustAnalyticsProxy::AttributionChangedDelegate(const AttributionInfo& attribution)
{
    base::LogInfo("Attribution changed");
    // The report is captured by value, since the task may run after this call has returned.
    // Changing the static copy on the main thread keeps it from being altered on whichever thread
    // the SDK calls from.
    SDKMgr::RunOnMainThread([attribution] {
        bool changed = false;
        for (Field field : kFields) {
            const std::string& fresh = attribution.*field;
            // Replaced before the comparison, so a field that is blank again matches the stored
            // placeholder and does not count as a change.
            const std::string value = fresh.empty() ? std::string(kEmpty) : fresh;
            if (s_Attribution.*field != value) {
                s_Attribution.*field = value;
                changed = true;
            }
        }
        // Fired for every report, changed or not, and only after all fields are set, so a listener
        // that reads TrackerName or CampaignName gets the new values.
        EventMgr::I().FireEvent(P(Mode::Adjust), TEventAdjustAttributionChanged{});
        if (changed) {
            SaveAttribution();
        }
    });
}

// Clears the state in memory alone. The saved file remains, and the next Init loads it again and
// starts the SDK anew.
void AdjustAnalyticsProxy::Reset()
{
    s_Inited = false;
    s_Attribution = AttributionInfo();
}

} // namespace QEL
