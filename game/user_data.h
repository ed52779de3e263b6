// UserData: the player record, everything the game remembers between runs.
//
// It is stored whole (every field of UserData, SetData, SkinStrData and
// SkillStrData) as one JSON object under GameSet's record key of
// engine::SaveStore. Reading is lenient field by field: a missing field takes
// its default, a field of the wrong kind too (and is reported), so an older
// or partly damaged record still loads what it can. A record with none of
// its fields is reported as damaged. Members this version does not know
// (a newer version's) are kept and written back as they were.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_types.h"

namespace game {

struct SetData {
    bool AudioOn = true;  // sounds play
    bool ShakeOn = true;  // vibration is used
    bool operator==(const SetData&) const = default;
};

struct SkinStrData {
    std::string SkinID;  // a SkinLevel.ID
    bool Unlocked = false;
    bool operator==(const SkinStrData&) const = default;
};

struct SkillStrData {
    std::string SkillID;  // a SkillLevel.ID
    bool Unlocked = false;
    bool operator==(const SkillStrData&) const = default;
};

class UserData {
public:
    SetData Settings;
    int32_t Cash = 0;        // coins; saturates at the int32 limits (Add_Cash)
    int32_t LevelIndex = 0;  // 0-based; the facade is told LevelIndex + 1
    int32_t BarNumber = 5;   // level number on the progress bar's fifth node; +5 each time the bar wraps
    float BarValue = 0;      // progress bar fill, 0.25 per won level; past 1 it wraps to 0
    int32_t PowerLevel = 1;  // power upgrade level [Limit: >= 1]
    int32_t PowerCash = 50;  // coins: price of the next power upgrade (PowerLevel x 5 + 45 after one)
    int32_t CoinLevel = 1;   // coin upgrade level, added to every won level's reward [Limit: >= 1]
    int32_t CoinCash = 50;   // coins: price of the next coin upgrade (as PowerCash)
    int32_t BloodLevel = 1;  // hit-point upgrade level: the player has BloodLevel + 99 hit points [Limit: >= 1]
    int32_t BloodCash = 50;  // coins: price of the next hit-point upgrade (as PowerCash)
    int32_t HandIndex = 0;   // the hand model (skin) in use, an index of the catalogue's hands
    bool LastWin = false;
    int32_t JiangliIndex = 0;
    float JiangliValue = 1.0f;
    AllAttackEvent SaveAtTag = AllAttackEvent::FlameAt;
    std::vector<SkinStrData> AllSkinStrData;
    std::vector<SkillStrData> AllSkillStrData;
    // Top-level members of the stored record that no field above reads.
    nlohmann::json UnknownFields = nlohmann::json::object();

    // Cash += value (negative allowed), then the record is saved. The sum is
    // taken in 64 bits and saturates at the int32 limits.
    void Add_Cash(int value);
    // Cash -= value when Cash >= value; saved in either case.
    void Pay_Cash(int value);
    bool Buyable_Cash(int value) const { return Cash >= value; }

    bool operator==(const UserData&) const = default;
};

// The stored form, members in field order, then the unknown members.
nlohmann::ordered_json ToJson(const UserData& data);
// Reads a stored record; every field missing or unreadable keeps its default.
// Unreadable ones (wrong kind, out of range) are named in `problems`. A value that is not an object,
// or an object with none of the record's members, gives the default record and one problem. Ranges:
// LevelIndex >= 0; HandIndex addresses one of `skinCount` skins (>= 0 when skinCount is -1, the
// catalogue unknown).
UserData UserDataFromJson(const nlohmann::json& j, std::vector<std::string>* problems = nullptr, int skinCount = -1);

// a + b in 64 bits, clamped to the int32 range.
int32_t SaturatingAdd(int32_t a, int64_t b);

}  // namespace game
