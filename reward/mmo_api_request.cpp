#include "reward/mmo_api_request.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "reward/mmo_encrypt.h"

namespace reward {

namespace {

engine::net::HttpClient* gHttpOverride = nullptr;

// -1 stands for every answer the module cannot read, as it does for a time-out.
constexpr int kMalformedCode = -1;
constexpr int kTimeoutCode = -1;

}  // namespace

void MMOAPIRequestUnit::SetHttpClient(engine::net::HttpClient* client) { gHttpOverride = client; }

void MMOAPIRequestUnit::Begin(const MMORequestBase& request, DataReader reader, ErrorCallback onError) {
    if (mIsRunning || mHttpId != 0) {
        engine::LogError("MMO: a request unit serves one call only");
        return;
    }
    mErrorCallback = std::move(onError);
    mReader = std::move(reader);
    mTimer = 0;
    mStartTime = gameObject().world() ? gameObject().world()->clock().unscaledTime() : 0.0;
    mIsRunning = true;
    RequestURL = request.RequestURL();

    engine::net::HttpRequest http;
    http.url = RequestURL;
    http.method = kMMORequestMethod;
    http.headers.emplace_back(kMMORequestHeaderName, kMMORequestHeaderValue);
    try {
        http.body = MMOEncrypt::AESEncrypt(request.RequestJson());
    } catch (const std::exception& e) {
        // Only a broken key setting gets here; the call fails like a time-out would.
        engine::LogError("MMO: cannot encipher ", request.APIName(), ": ", e.what());
        Finish([cb = mErrorCallback] {
            if (cb) cb(kTimeoutCode);
        });
        return;
    }
    mHttp = gHttpOverride ? gHttpOverride : &engine::net::HttpClient::Shared();
    engine::Ref<MMOAPIRequestUnit> self(this);
    mHttpId = mHttp->Send(std::move(http), [self](const engine::net::HttpResponse& response) {
        if (auto* unit = self.get()) unit->OnHttpDone(response);
    });
}

void MMOAPIRequestUnit::OnHttpDone(const engine::net::HttpResponse& response) {
    mHttpId = 0;
    if (!mIsRunning) return;
    engine::LogInfo(kMMOResponseLogPrefix, response.statusCode);
    using engine::net::HttpResult;
    if (response.result != HttpResult::Success) {
        const int code = static_cast<int>(response.statusCode);
        Finish([cb = mErrorCallback, code] {
            if (cb) cb(code);
        });
        engine::LogError("MMO: request failed: ", response.error.empty() ? "HTTP error status" : response.error);
        return;
    }

    std::function<void()> report;
    try {
        const std::string plain = MMOEncrypt::AESDecrypt(response.body);
        const MMOAnswerEnvelope envelope = ReadAnswerEnvelope(plain);
        if (envelope.status != 1) {
            report = [cb = mErrorCallback, c = static_cast<int>(envelope.status)] {
                if (cb) cb(c);
            };
        } else {
            report = mReader(envelope.data);
        }
    } catch (const nlohmann::json::exception&) {
        // Not the library's message: it quotes the deciphered text.
        engine::LogError("MMO: unreadable answer from ", RequestURL, " (not a JSON envelope of the expected types)");
        report = [cb = mErrorCallback] {
            if (cb) cb(kMalformedCode);
        };
    } catch (const std::exception& e) {
        // MMOEncryptError and MMOJsonError name the fault, never the content.
        engine::LogError("MMO: unreadable answer from ", RequestURL, " (", e.what(), ")");
        report = [cb = mErrorCallback] {
            if (cb) cb(kMalformedCode);
        };
    }
    Finish(report);
}

void MMOAPIRequestUnit::Update() {
    if (!mIsRunning) return;
    engine::World* world = gameObject().world();
    if (!world) return;
    mTimer = static_cast<float>(world->clock().unscaledTime() - mStartTime);
    if (mTimer >= TimeoutSeconds) Timeout();
}

void MMOAPIRequestUnit::Timeout() {
    if (!mIsRunning) return;
    engine::LogWarning("MMO: no answer within ", TimeoutSeconds, " s from ", RequestURL);
    Finish([cb = mErrorCallback] {
        if (cb) cb(kTimeoutCode);
    });
}

void MMOAPIRequestUnit::Finish(const std::function<void()>& report) {
    // Over before anything else: a report that sends again or steps the
    // world finds this unit done, and a late completion is dropped.
    mIsRunning = false;
    if (mHttpId != 0 && mHttp) mHttp->Cancel(mHttpId);
    mHttpId = 0;
    try {
        if (report) report();
    } catch (const std::exception& e) {
        engine::LogError("MMO: request callback threw: ", e.what());
    }
    Over();
}

void MMOAPIRequestUnit::Over() {
    mIsRunning = false;
    auto del = std::move(DelOver);
    DelOver = nullptr;
    if (del) del(*this);
}

void MMOAPIRequestUnit::OnDestroy() {
    // Torn down with its object (world reset): abandon silently.
    if (mHttpId != 0 && mHttp) mHttp->Cancel(mHttpId);
    mHttpId = 0;
    mIsRunning = false;
}

MMOAPIRequestUnit& MMOAPIRequestManager::NewUnit() {
    auto& unit = gameObject().AddComponent<MMOAPIRequestUnit>();
    mUnitList.emplace_back(&unit);
    unit.DelOver = [this](MMOAPIRequestUnit& u) { OnRequestOver(u); };
    return unit;
}

void MMOAPIRequestManager::OnRequestOver(MMOAPIRequestUnit& pUnit) {
    auto it = std::find_if(mUnitList.begin(), mUnitList.end(), [&](const auto& r) { return r.get() == &pUnit; });
    if (it == mUnitList.end()) return;
    mUnitList.erase(it);
    if (engine::World* world = gameObject().world()) world->Destroy(pUnit);
}

}  // namespace reward
