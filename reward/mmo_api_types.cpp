#include "reward/mmo_api_types.h"

#include <limits>

#include "engine/core/json_read.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_identity.h"

namespace reward {

namespace {

using nlohmann::json;

const json* Member(const json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return nullptr;
    return &*it;
}

void RequireObject(const json& j, const char* what) {
    if (!j.is_object()) throw MMOJsonError(std::string(what) + " is not a JSON object");
}

void Read(const json& j, const char* name, std::string& out) {
    const json* m = Member(j, name);
    if (!m) return;
    if (!m->is_string()) throw MMOJsonError(std::string("member ") + name + " is not a string");
    out = m->get<std::string>();
}

void Read(const json& j, const char* name, int64_t& out) {
    const json* m = Member(j, name);
    if (!m) return;
    if (m->is_number_unsigned()) {
        if (m->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            throw MMOJsonError(std::string("member ") + name + " is out of range");
        out = static_cast<int64_t>(m->get<uint64_t>());
        return;
    }
    if (!m->is_number_integer()) throw MMOJsonError(std::string("member ") + name + " is not an integer");
    out = m->get<int64_t>();
}

void Read(const json& j, const char* name, int& out) {
    int64_t wide = out;
    Read(j, name, wide);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        throw MMOJsonError(std::string("member ") + name + " is out of range");
    out = static_cast<int>(wide);
}

}  // namespace

MMORequestBase::MMORequestBase() : gameID(MMOIdentity::PackageID()) { uid = MMOIdentity::DeviceID() + "_" + gameID; }

std::string MMORequestBase::RequestURL() const {
    const MMOConstConfig* config = MMOConstConfig::Instance();
    std::string base = config ? config->ServerUrl : std::string();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + APIName();
}

nlohmann::ordered_json MMORequestBase::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["uid"] = uid;
    j["gameID"] = gameID;
    AddFields(j);
    return j;
}

std::string MMORequestBase::RequestJson() const {
    // Invalid UTF-8 in a user-typed field is replaced rather than thrown.
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void from_json(const json& j, MMORespondLogin& r) {
    RequireObject(j, "login answer");
    Read(j, "index_id", r.index_id);
    Read(j, "user_id", r.user_id);
    Read(j, "invite_code", r.invite_code);
    Read(j, "who_invite", r.who_invite);
    Read(j, "data", r.data);
    Read(j, "level", r.level);
    Read(j, "roblox_id", r.roblox_id);
    Read(j, "velmo_id", r.velmo_id);
    Read(j, "version", r.version);
}

void from_json(const json& j, MMORespondInvitedUser& r) {
    RequireObject(j, "invited user");
    Read(j, "velmoID", r.velmoID);
    Read(j, "level", r.level);
}

void from_json(const json& j, MMORespondInviteProgress& r) {
    RequireObject(j, "invitation progress");
    const json* list = Member(j, "allUser");
    if (!list) return;
    if (!list->is_array()) throw MMOJsonError("member allUser is not an array");
    r.allUser.clear();
    for (const json& item : *list) r.allUser.push_back(ReadRespondData<MMORespondInvitedUser>(item));
}

void from_json(const json& j, MMORespondQueryRank& r) {
    RequireObject(j, "rank answer");
    Read(j, "rank", r.rank);
}

MMOAnswerEnvelope ReadAnswerEnvelope(const std::string& plain) {
    std::string why;
    json envelope = engine::ParseJson(plain, &why);
    // The parser's own message would quote the deciphered text.
    if (envelope.is_discarded()) throw MMOJsonError("answer is " + why);
    if (!envelope.is_object()) throw MMOJsonError("answer is not a JSON object");
    auto status = envelope.find("status");
    if (status == envelope.end() || !status->is_number_integer()) throw MMOJsonError("answer has no integer status");
    MMOAnswerEnvelope out;
    out.status = status->get<int64_t>();
    if (auto data = envelope.find("data"); data != envelope.end()) out.data = std::move(*data);
    return out;
}

template <>
std::string ReadRespondData<std::string>(const json& data) {
    if (data.is_null()) return {};
    if (data.is_string()) return data.get<std::string>();
    return data.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace reward
