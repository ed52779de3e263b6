// The reward server client.
//
// MMOAPIRequestManager (a component singleton) starts one MMOAPIRequestUnit
// per call on its own object and keeps the latest answer of each cached type.
// A unit enciphers the request JSON (MMOEncrypt::AESEncrypt), posts it, and
// reports exactly once, on the main thread:
//   - the answer's `data` when the envelope's status is 1;
//   - otherwise its error action with one code:
//       HTTP error status   -> that status (404, 500, ...)
//       no response         -> 0
//       body not received   -> the response code that came with it
//       envelope status ≠ 1 -> that status
//       malformed answer    -> -1 (not Base64, does not decipher, not a JSON
//                              envelope, data of the wrong types)
//       15 s of unscaled game time without completion -> -1; the exchange is
//                              abandoned and a late answer is never delivered.
// Either action may be empty. Nothing is retried. Bodies and keys are never logged.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/net/http_client.h"
#include "reward/mmo_api_types.h"
#include "reward/mmo_singleton.h"

namespace reward {

// HTTP details of the calls.
inline constexpr const char* kMMORequestMethod = "POST";
inline constexpr const char* kMMORequestHeaderName = "Content-Type";
inline constexpr const char* kMMORequestHeaderValue = "text/plain; charset=utf-8";
inline constexpr const char* kMMOResponseLogPrefix = "MMO response code: ";

class MMOAPIRequestUnit : public engine::Behaviour {
public:
    template <class U>
    struct APIRespond {
        int status = 0;
        std::string error_msg;  // never read
        U data{};
    };

    using ErrorCallback = std::function<void(int)>;

    static constexpr float TimeoutSeconds = 15.0f;

    std::function<void(MMOAPIRequestUnit&)> DelOver;
    std::string RequestURL;
    bool mIsRunning = false;
    float mTimer = 0;  // seconds since sending, unscaled game time
    ErrorCallback mErrorCallback;

    MMOAPIRequestUnit() { hooks = kUpdate; }

    template <class T, class U>
    void SendRequest(const T& pRequestData, std::function<void(const U&)> pRespondCallback,
                     ErrorCallback pErrorCallback) {
        Begin(pRequestData, MakeReader<U>(std::move(pRespondCallback)), std::move(pErrorCallback));
    }

    // The HTTP client the units use (default: the shared one). Tests may point it elsewhere.
    static void SetHttpClient(engine::net::HttpClient* client);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // Turns the envelope's `data` into a call of the answer action; throws when malformed.
    using DataReader = std::function<std::function<void()>(const nlohmann::json& data)>;

    template <class U>
    static DataReader MakeReader(std::function<void(const U&)> onAnswer) {
        return [onAnswer = std::move(onAnswer)](const nlohmann::json& data) -> std::function<void()> {
            auto value = std::make_shared<U>(ReadRespondData<U>(data));
            return [onAnswer, value] {
                if (onAnswer) onAnswer(*value);
            };
        };
    }

    void Begin(const MMORequestBase& request, DataReader reader, ErrorCallback onError);
    void OnHttpDone(const engine::net::HttpResponse& response);
    void Timeout();
    void Finish(const std::function<void()>& report);
    void Over();

    DataReader mReader;
    double mStartTime = 0;
    engine::net::HttpRequestId mHttpId = 0;
    engine::net::HttpClient* mHttp = nullptr;
};

class MMOAPIRequestManager : public MMOMonoSingleton<MMOAPIRequestManager> {
public:
    std::vector<engine::Ref<MMOAPIRequestUnit>> mUnitList;  // running units
    std::map<std::type_index, std::any> mDataDic;           // latest answer per type

    template <class T, class U>
    void SendRequest(const T& pRequestData, std::function<void(const U&)> pRespondCallback,
                     MMOAPIRequestUnit::ErrorCallback pErrorCallback) {
        NewUnit().template SendRequest<T, U>(pRequestData, std::move(pRespondCallback), std::move(pErrorCallback));
    }
    // Calls answered as text.
    template <class T>
    void SendRequest(const T& pRequestData, std::function<void(const std::string&)> pRespondCallback = {},
                     MMOAPIRequestUnit::ErrorCallback pErrorCallback = {}) {
        SendRequest<T, std::string>(pRequestData, std::move(pRespondCallback), std::move(pErrorCallback));
    }

    void OnRequestOver(MMOAPIRequestUnit& pUnit);

    template <class T>
    void SetData(T pData) {
        mDataDic[std::type_index(typeid(T))] = std::make_shared<const T>(std::move(pData));
    }
    // The stored answer of type T, or null.
    template <class T>
    std::shared_ptr<const T> GetData() const {
        auto it = mDataDic.find(std::type_index(typeid(T)));
        if (it == mDataDic.end()) return nullptr;
        if (auto* p = std::any_cast<std::shared_ptr<const T>>(&it->second)) return *p;
        return nullptr;
    }

    size_t RunningCount() const { return mUnitList.size(); }

private:
    MMOAPIRequestUnit& NewUnit();
};

}  // namespace reward
