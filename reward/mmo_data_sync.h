// MMODataSyncManager: keeps the server's copy of the save file in step with
// the local one.
//
// Not ready -> ready -> inactive:
//   - SyncUserData (the login answer's handler) reconciles: when the server's
//     version is newer than the local DataVersion, the server's copy replaces
//     the local save file (see Restore); then uploads are ready and the
//     countdown starts from UploadInterval.
//   - ready: every UploadInterval seconds of unscaled time (an interval below
//     1 counts as 1), and at once when the application loses the focus, the
//     whole save file is uploaded as DES hex text with the local version.
//   - AwaitLogin (a new login on regained focus) makes it not ready again
//     until that login is reconciled: a copy older than the server's is never
//     sent over it. A regained focus itself uploads only on the next frame,
//     and only when no login is awaited by then.
//   - DeleteAccount deactivates the object: no hook, no upload, for the rest
//     of the process.
// Restore decodes the server copy strictly and checks that it is a save file
// holding a readable module record before anything is written; the current
// file is kept as savedata.json.backup and the new one written atomically,
// then the record is loaded (its version rises by one) and the host reloads
// its own (OverrideData). An undecipherable or damaged copy changes nothing
// and leaves uploads off until a later login reconciles. Uploads are
// fire-and-forget. Main thread only.
#pragma once

#include <string>

#include "reward/mmo_singleton.h"

namespace reward {

class MMODataSyncManager : public MMOMonoSingleton<MMODataSyncManager> {
public:
    bool mIsSyncReady = false;
    float mUploadTimer = 0;  // seconds to the next timed upload, unscaled

    void SyncUserData();
    void AwaitLogin() {
        mIsSyncReady = false;
        mAwaitingLogin = true;
    }
    int Uploads() const { return mUploads; }
    // The interval in force: UploadInterval, at least 1 s.
    static float Interval();

    void Initialize() override;
    MMODataSyncManager() { hooks = kUpdate; }

    // The server's copy (DES hex text) in place of the local save file, as
    // above; false, nothing written, when it is refused.
    static bool Restore(const std::string& cipherText);

protected:
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void UploadUserData();
    static std::string BytesToString(const std::string& bytes) { return bytes; }  // the file is UTF-8 text
    static std::string StringToBytes(const std::string& text) { return text; }

    bool mAwaitingLogin = false;
    bool mFocusUploadDue = false;
    int mUploads = 0;
};

}  // namespace reward
