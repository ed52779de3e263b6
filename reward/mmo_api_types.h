// Requests and answers of the reward server.
//
// A request serialises to compact JSON with `uid` and `gameID` first, then the
// call's own fields in their fixed order. An answer is the envelope
// {status, error_msg, data}; status 1 is success. Answer records read the JSON
// members of the same names: a missing or null member keeps its default, a
// member of the wrong type makes the whole answer malformed (MMOJsonError).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace reward {

class MMOJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- requests ----

class MMORequestBase {
public:
    std::string uid;     // device id and package id (kMMOUidFormat)
    std::string gameID;  // the package id

    MMORequestBase();
    virtual ~MMORequestBase() = default;

    virtual std::string APIName() const = 0;
    // MMOConstConfig::ServerUrl + "/" + APIName().
    std::string RequestURL() const;
    nlohmann::ordered_json ToJson() const;
    std::string RequestJson() const;  // compact, members in field order

protected:
    virtual void AddFields(nlohmann::ordered_json&) const {}
};

class MMORequestLogin : public MMORequestBase {
public:
    std::string APIName() const override { return "login"; }
};

class MMORequestSetLevel : public MMORequestBase {
public:
    std::string level;
    explicit MMORequestSetLevel(int pLevel) : level(std::to_string(pLevel)) {}
    std::string APIName() const override { return "set_level"; }

protected:
    void AddFields(nlohmann::ordered_json& j) const override { j["level"] = level; }
};

class MMORequestSetUserData : public MMORequestBase {
public:
    std::string data;  // the enciphered save file
    int64_t version;   // the save data version
    MMORequestSetUserData(std::string pData, int64_t pVersion) : data(std::move(pData)), version(pVersion) {}
    std::string APIName() const override { return "set_user_data"; }

protected:
    void AddFields(nlohmann::ordered_json& j) const override {
        j["data"] = data;
        j["version"] = version;
    }
};

class MMORequestSetRobloxID : public MMORequestBase {
public:
    std::string robloxId;  // the user name entered in the module
    explicit MMORequestSetRobloxID(std::string pRobloxID) : robloxId(std::move(pRobloxID)) {}
    std::string APIName() const override { return "set_roblox_id"; }

protected:
    void AddFields(nlohmann::ordered_json& j) const override { j["robloxId"] = robloxId; }
};

class MMORequestSetInvite : public MMORequestBase {
public:
    std::string code;  // the invitation code the user typed
    explicit MMORequestSetInvite(std::string pInviteCode) : code(std::move(pInviteCode)) {}
    std::string APIName() const override { return "set_invite"; }

protected:
    void AddFields(nlohmann::ordered_json& j) const override { j["code"] = code; }
};

class MMORequestInviteProgress : public MMORequestBase {
public:
    std::string code;  // the user's own invitation code
    explicit MMORequestInviteProgress(std::string pInviteCode) : code(std::move(pInviteCode)) {}
    std::string APIName() const override { return "invite_progress"; }

protected:
    void AddFields(nlohmann::ordered_json& j) const override { j["code"] = code; }
};

class MMORequestQueryRank : public MMORequestBase {
public:
    std::string APIName() const override { return "query_rank"; }
};

class MMORequestDeleteUser : public MMORequestBase {
public:
    std::string velmo_id;  // the user's player id on the server
    explicit MMORequestDeleteUser(std::string pPlayerID) : velmo_id(std::move(pPlayerID)) {}
    std::string APIName() const override { return "delete_user"; }

protected:
    void AddFields(nlohmann::ordered_json& j) const override { j["velmo_id"] = velmo_id; }
};

// ---- answers ----

class MMORespondBase {
public:
    virtual ~MMORespondBase() = default;
};

class MMORespondLogin : public MMORespondBase {
public:
    std::string index_id;
    std::string user_id;
    std::string invite_code;
    std::string who_invite;
    std::string data;  // the server's copy of the enciphered save file
    int level = 0;
    std::string roblox_id;
    std::string velmo_id;  // the player id
    int64_t version = 0;   // data version of the server's copy

    const std::string& Data() const { return data; }
    int64_t DataVersion() const { return version; }
    const std::string& PlayerID() const { return velmo_id; }
    const std::string& MyInviteCode() const { return invite_code; }
};

class MMORespondInvitedUser {
public:
    std::string velmoID;  // an invited player's id
    int level = 0;        // that player's level

    const std::string& PlayerID() const { return velmoID; }
    int Level() const { return level; }
};

class MMORespondInviteProgress : public MMORespondBase {
public:
    std::vector<MMORespondInvitedUser> allUser;
    const std::vector<MMORespondInvitedUser>& UserList() const { return allUser; }
};

class MMORespondQueryRank : public MMORespondBase {
public:
    int rank = 0;
    int MyRank() const { return rank; }
};

// Readers (throw MMOJsonError). Text answers (U = std::string) take a string
// `data` as it is, a missing or null one as "", anything else as its JSON text.
void from_json(const nlohmann::json& j, MMORespondLogin& r);
void from_json(const nlohmann::json& j, MMORespondInvitedUser& r);
void from_json(const nlohmann::json& j, MMORespondInviteProgress& r);
void from_json(const nlohmann::json& j, MMORespondQueryRank& r);

// A deciphered answer's envelope: its status and, moved out of the parsed
// text, its `data` (null when absent). Throws MMOJsonError when the text is
// not JSON, nests deeper than engine::kMaxJsonDepth, is not an object or has
// no integer status.
struct MMOAnswerEnvelope {
    int64_t status = 0;
    nlohmann::json data;
};
MMOAnswerEnvelope ReadAnswerEnvelope(const std::string& plain);

template <class U>
U ReadRespondData(const nlohmann::json& data) {
    U out{};
    from_json(data, out);
    return out;
}
template <>
std::string ReadRespondData<std::string>(const nlohmann::json& data);

}  // namespace reward
