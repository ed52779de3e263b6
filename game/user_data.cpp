/*
 * Turns the player record into JSON and back, and changes its coin balance. ToJson fixes the set
 * of member names; IsRecordMember takes that set from it, and UserDataFromJson uses it to separate
 * known members from foreign ones, which travel through UnknownFields back into the next ToJson.
 * FieldReader does the checked reading of single values. The coin methods save through GameSet
 * after each call.
 */
#include "game/user_data.h"

#include <cmath>
#include <limits>

#include "game/game_set.h"

namespace game {

// Near the limit the result sticks instead of wrapping: 2147483600 + 99 gives 2147483647.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // b is at most 2^63 - 1 in magnitude; clamp it first so the sum cannot overflow.
    if (b > 2 * hi) b = 2 * hi;
    if (b < 2 * lo) b = 2 * lo;
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > hi) return static_cast<int32_t>(hi);
    if (sum < lo) return static_cast<int32_t>(lo);
    return static_cast<int32_t>(sum);
}

void UserData::Add_Cash(int value) {
    Cash = SaturatingAdd(Cash, value);
    GameSet::instance().SaveUserData();
}

void UserData::Pay_Cash(int value) {
    // Widened before negating, because the negative of -2147483648 does not fit an int32.
    if (Cash >= value) Cash = SaturatingAdd(Cash, -static_cast<int64_t>(value));
    GameSet::instance().SaveUserData();
}

// A name written here counts as known to IsRecordMember and is kept out of UnknownFields. A new
// field therefore has to be read in UserDataFromJson as well, or its stored value is lost on
// loading.
nlohmann::ordered_json ToJson(const UserData& d) {
    nlohmann::ordered_json j;
    j["Settings"] = {{"AudioOn", d.Settings.AudioOn}, {"ShakeOn", d.Settings.ShakeOn}};
    j["Cash"] = d.Cash;
    j["LevelIndex"] = d.LevelIndex;
    j["BarNumber"] = d.BarNumber;
    j["BarValue"] = d.BarValue;
    j["PowerLevel"] = d.PowerLevel;
    j["PowerCash"] = d.PowerCash;
    j["CoinLevel"] = d.CoinLevel;
    j["CoinCash"] = d.CoinCash;
    j["BloodLevel"] = d.BloodLevel;
    j["BloodCash"] = d.BloodCash;
    j["HandIndex"] = d.HandIndex;
    j["LastWin"] = d.LastWin;
    j["JiangliIndex"] = d.JiangliIndex;
    j["JiangliValue"] = d.JiangliValue;
    j["SaveAtTag"] = static_cast<int32_t>(d.SaveAtTag);
    auto skins = nlohmann::ordered_json::array();
    for (const auto& s : d.AllSkinStrData) skins.push_back({{"SkinID", s.SkinID}, {"Unlocked", s.Unlocked}});
    j["AllSkinStrData"] = std::move(skins);
    auto skills = nlohmann::ordered_json::array();
    for (const auto& s : d.AllSkillStrData) skills.push_back({{"SkillID", s.SkillID}, {"Unlocked", s.Unlocked}});
    j["AllSkillStrData"] = std::move(skills);
    // Foreign members come last and never replace one written above, so the typed field wins if a
    // name occurs in both.
    if (d.UnknownFields.is_object())
        for (const auto& [name, value] : d.UnknownFields.items())
            if (!j.contains(name)) j[name] = value;
    return j;
}

namespace {

// A top-level member the record's fields are read from: one that ToJson writes.
bool IsRecordMember(const std::string& name) {
    // Built once from a default record. That works because ToJson writes its members whatever
    // their values, and a default record has no unknown ones to add.
    static const nlohmann::ordered_json known = ToJson(UserData());
    return known.contains(name);
}

// Reads one member of `obj` into `out` when present and of the right kind.
class FieldReader {
public:
    // Keeps a reference to `obj`, which must outlive the reader. A null `problems` turns reporting
    // off while the checks still apply.
    FieldReader(const nlohmann::json& obj, std::string prefix, std::vector<std::string>* problems)
        : obj_(obj), prefix_(std::move(prefix)), problems_(problems) {}

    void Bool(const char* name, bool& out) {
        if (const auto* v = Find(name)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Problem(name, "not a boolean");
        }
    }
    void Int(const char* name, int32_t& out) {
        if (const auto* v = Find(name)) {
            // Unsigned values need their own upper test: 18446744073709551615 read as int64
            // becomes -1 and would pass both signed limits. A number stored as 5.0 is not an
            // integer here and is reported.
            if (v->is_number_integer() && v->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                (v->is_number_unsigned() ? v->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                         : v->get<int64_t>() <= std::numeric_limits<int32_t>::max()))
                out = static_cast<int32_t>(v->get<int64_t>());
            else
                Problem(name, "not a 32-bit integer");
        }
    }
    // An integer that must lie in [lo, hi]; outside it the default stays.
    void IntIn(const char* name, int32_t& out, int64_t lo, int64_t hi) {
        // Read into a copy, so `out` keeps its default until the range is checked too.
        int32_t v = out;
        const size_t before = problems_ ? problems_->size() : 0;
        Int(name, v);
        // A longer list means Int has just reported this member. Without a list a failed read
        // leaves v at the default, and the range test below runs on that.
        if (problems_ && problems_->size() != before) return;  // already reported as unreadable
        if (v >= lo && v <= hi)
            out = v;
        else
            Problem(name, "out of range (" + std::to_string(v) + ")");
    }
    void Float(const char* name, float& out) {
        if (const auto* v = Find(name)) {
            // A value of another kind becomes NAN, so the finite test below rejects it along with
            // infinities.
            double d = v->is_number() ? v->get<double>() : NAN;
            // The size is checked before narrowing, since converting a double beyond the float
            // range, such as 1e39, is undefined.
            if (std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max())
                out = static_cast<float>(d);
            else
                Problem(name, "not a finite number");
        }
    }
    void String(const char* name, std::string& out) {
        if (const auto* v = Find(name)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Problem(name, "not a text");
        }
    }
    const nlohmann::json* Find(const char* name) {
        auto it = obj_.find(name);
        return it == obj_.end() ? nullptr : &*it;  // missing: the default stays, not a problem
    }
    void Problem(const std::string& name, const std::string& why) {
        if (problems_) problems_->push_back(prefix_ + name + ": " + why);
    }

private:
    const nlohmann::json& obj_;
    std::string prefix_;
    std::vector<std::string>* problems_;
};

}  // namespace

UserData UserDataFromJson(const nlohmann::json& j, std::vector<std::string>* problems, int skinCount) {
    UserData d;
    if (!j.is_object()) {
        if (problems) problems->push_back("record: not a JSON object");
        return d;
    }
    // Sorted out before any field is read, because the count of foreign members decides below
    // whether this is a record at all.
    for (const auto& [name, value] : j.items())
        if (!IsRecordMember(name)) d.UnknownFields[name] = value;
    // Equal sizes mean that no member was known. {"x": 1, "Cash": 5} has one foreign member out of
    // two, so it goes on and keeps x; {} compares 0 with 0 and is rejected.
    if (d.UnknownFields.size() == j.size()) {
        // Nothing of it is a record of ours ({}, another program's file, a
        // record wrapped in another object): damaged, even though it parses.
        // The caller keeps the file aside; the fresh record carries none of it.
        if (problems) problems->push_back("record: none of the record's fields");
        return UserData();
    }
    FieldReader r(j, "", problems);
    if (const auto* s = r.Find("Settings")) {
        if (s->is_object()) {
            // A separate reader with its own prefix, so a problem is named "Settings.AudioOn". If
            // either member is missing, only that one keeps its default.
            FieldReader rs(*s, "Settings.", problems);
            rs.Bool("AudioOn", d.Settings.AudioOn);
            rs.Bool("ShakeOn", d.Settings.ShakeOn);
        } else {
            r.Problem("Settings", "not an object");
        }
    }
    r.Int("Cash", d.Cash);
    constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();
    r.IntIn("LevelIndex", d.LevelIndex, 0, kMaxInt);
    r.Int("BarNumber", d.BarNumber);
    r.Float("BarValue", d.BarValue);
    r.Int("PowerLevel", d.PowerLevel);
    r.Int("PowerCash", d.PowerCash);
    r.Int("CoinLevel", d.CoinLevel);
    r.Int("CoinCash", d.CoinCash);
    r.Int("BloodLevel", d.BloodLevel);
    r.Int("BloodCash", d.BloodCash);
    // With 4 skins the valid range is 0 to 3; a negative count leaves the upper end open.
    r.IntIn("HandIndex", d.HandIndex, 0, skinCount >= 0 ? skinCount - 1 : kMaxInt);
    r.Bool("LastWin", d.LastWin);
    r.Int("JiangliIndex", d.JiangliIndex);
    r.Float("JiangliValue", d.JiangliValue);
    // Starts at the default, so a missing or unreadable member passes the test below without a
    // second report. The cast to the enum happens only for a value within the element range.
    int32_t tag = static_cast<int32_t>(d.SaveAtTag);
    r.Int("SaveAtTag", tag);
    if (tag >= 0 && tag < kElementCount)
        d.SaveAtTag = static_cast<AllAttackEvent>(tag);
    else
        r.Problem("SaveAtTag", "not an element");

    auto readList = [&](const char* name, const char* idName, auto& out) {
        const auto* list = r.Find(name);
        // A missing list is no problem and leaves the vector empty.
        if (!list) return;
        if (!list->is_array()) {
            r.Problem(name, "not a list");
            return;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const auto& e = (*list)[i];
            // The index is the position in the stored list, as in "AllSkinStrData[2].Unlocked".
            // Once an entry has been dropped, later ones sit at a lower position in `out` than
            // their reports say.
            std::string prefix = std::string(name) + "[" + std::to_string(i) + "].";
            if (!e.is_object()) {
                r.Problem(prefix, "not an object, dropped");
                continue;
            }
            typename std::decay_t<decltype(out)>::value_type item;
            FieldReader re(e, prefix, problems);
            std::string id;
            // An entry with a missing or unreadable id is still added, with the id left empty;
            // only entries that are not objects are dropped.
            re.String(idName, id);
            re.Bool("Unlocked", item.Unlocked);
            // Chosen at compile time, because the two item types name their id member differently
            // and the other branch would not compile.
            if constexpr (std::is_same_v<decltype(item), SkinStrData>)
                item.SkinID = id;
            else
                item.SkillID = id;
            out.push_back(std::move(item));
        }
    };
    readList("AllSkinStrData", "SkinID", d.AllSkinStrData);
    readList("AllSkillStrData", "SkillID", d.AllSkillStrData);
    return d;
}

}  // namespace game
