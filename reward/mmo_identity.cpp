#include "reward/mmo_identity.h"

#include <mutex>

#include "sdk/uuid_tool.h"

namespace reward {

namespace {

struct IdentityState {
    std::mutex mutex;
    std::function<std::string()> deviceSource;
    std::string packageId = "com.example.handcaster";
    std::string buildId;
};

IdentityState& State() {
    static IdentityState s;
    return s;
}

}  // namespace

std::string MMOIdentity::DeviceID() {
    std::function<std::string()> source;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        source = State().deviceSource;
    }
    return source ? source() : UUIDTool::DeviceID();
}

std::string MMOIdentity::PackageID() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().packageId;
}

void MMOIdentity::SetDeviceIDSource(std::function<std::string()> source) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().deviceSource = std::move(source);
}

void MMOIdentity::SetPackageID(std::string packageId) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().packageId = std::move(packageId);
}

std::string MMOIdentity::BuildID() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().buildId.empty() ? std::string(__DATE__ " " __TIME__) : State().buildId;
}

void MMOIdentity::SetBuildID(std::string buildId) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().buildId = std::move(buildId);
}

}  // namespace reward
