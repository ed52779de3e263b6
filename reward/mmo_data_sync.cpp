/*
 * Decides at login which copy of the save file wins, then uploads the local one on a timer and on
 * focus changes. mIsSyncReady gates the uploads: SyncUserData sets it, and a refused restore
 * clears it. The per-frame update and the focus hook both end in UploadUserData, which restarts
 * the shared countdown.
 */
#include "reward/mmo_data_sync.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "reward/mmo_agent.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_encrypt.h"
#include "reward/mmo_user_data.h"

namespace reward {

namespace {
bool Enabled() {
    const MMOConstConfig* config = MMOConstConfig::Instance();
    return config && config->IsEnabled;
}
}  // namespace

float MMODataSyncManager::Interval() {
    const MMOConstConfig* config = MMOConstConfig::Instance();
    return static_cast<float>(std::max(1, config ? config->UploadInterval : 1));
}

void MMODataSyncManager::Initialize() { mUploadTimer = Interval(); }

void MMODataSyncManager::Update() {
    if (!Enabled()) return;
    if (mFocusUploadDue) {
        // Cleared before the test, so a focus regained while a login is pending is dropped, not
        // postponed.
        mFocusUploadDue = false;
        if (mIsSyncReady && !mAwaitingLogin) UploadUserData();
    }
    if (!mIsSyncReady) return;
    mUploadTimer -= engine::World::Current().clock().unscaledDeltaTime();
    if (mUploadTimer < 0) UploadUserData();
}

void MMODataSyncManager::OnApplicationFocus(bool hasFocus) {
    if (!Enabled()) return;
    if (hasFocus)
        mFocusUploadDue = true;  // decided next frame: a login may be on its way by then
    else if (mIsSyncReady)
        UploadUserData();
}

void MMODataSyncManager::UploadUserData() {
    if (!mIsSyncReady) return;
    // Restarted before anything can fail: an unreadable file or a cipher error then waits a full
    // interval instead of being retried every frame.
    mUploadTimer = Interval();
    std::string bytes, error;
    if (!engine::SaveStore::ReadDefaultFile(bytes, &error)) {
        engine::LogWarning("MMO: no upload: ", error);
        return;
    }
    std::string cipher;
    try {
        cipher = MMOEncrypt::MD5Encrypt(BytesToString(bytes));
    } catch (const MMOEncryptError& e) {
        engine::LogError("MMO: no upload, the save file could not be enciphered: ", e.what());
        return;
    }
    // Counts uploads handed to the request manager, whatever the answer.
    ++mUploads;
    MMOAPIRequestManager::Instance().SendRequest(
        MMORequestSetUserData(std::move(cipher), MMOUserData::Instance().DataVersion()));
}

void MMODataSyncManager::SyncUserData() {
    auto login = MMOAPIRequestManager::Instance().GetData<MMORespondLogin>();
    if (!login) return;
    mAwaitingLogin = false;
    // Only a strictly newer server version is restored. With 7 on both sides, or 8 locally,
    // Restore is not called and the local file goes up at the next upload.
    if (login->DataVersion() > MMOUserData::Instance().DataVersion() && !Restore(login->Data())) {
        mIsSyncReady = false;
        return;
    }
    mIsSyncReady = true;
    mUploadTimer = Interval();
}

bool MMODataSyncManager::Restore(const std::string& cipherText) {
    std::string text;
    try {
        text = StringToBytes(MMOEncrypt::MD5Decrypt(cipherText));
    } catch (const MMOEncryptError& e) {
        engine::LogError("MMO: the server's save copy does not decipher (", e.what(), "); local data kept");
        return false;
    }
    auto holdsRecord = [](const nlohmann::json& file, std::string* why) {
        auto it = file.find(MMOUserData::kKey);
        if (it == file.end()) {
            *why = "no module record";
            return false;
        }
        // Parsing into a throwaway object tests the record without using the live instance.
        MMOUserData probe;
        return probe.FromJson(*it, why);
    };
    std::string error;
    if (!engine::SaveStore::ReplaceDefaultFile(text, holdsRecord, &error)) {
        engine::LogError("MMO: the server's save copy was not restored (", error, "); local data kept");
        return false;
    }
    // Memory is reloaded only after the file was replaced, so a refused copy leaves both as they
    // were.
    MMOUserData::Load();
    MMOAgentManager::Instance().OverrideData();
    return true;
}

}  // namespace reward
