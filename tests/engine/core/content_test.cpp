// Templates and scenes from JSON: fields, children, references, copies.
#include <gtest/gtest.h>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Templates give this as a number, not a name: "element": 1 in kGun reads back as Flame, so
// renumbering these values changes what the JSON means.
enum class Element { Electric = 0, Flame = 1 };

// Mixes the kinds of value a template can set: numbers, text, an enum, a vector, a list, and
// references to an object or a Transform, alone or in a list. fired is the exception: it counts
// calls made by method name and stays out of Describe, so the JSON has no key for it.
struct Weapon : Behaviour {
    float power = 1;
    int ammo = 0;
    std::string label;
    Element element = Element::Electric;
    Vec3 offset{0, 0, 0};
    std::vector<int> levels;
    Ref<Transform> muzzle;
    Ref<GameObject> body;
    std::vector<Ref<Transform>> points;
    int fired = 0;
    void Fire() { ++fired; }
    void FireTimes(int n) { fired += n; }
    // The strings are both the JSON keys and the names that Invoke and SendMessage look up. The
    // error texts expected below, such as Weapon.power, contain them too.
    static void Describe(TypeBuilder<Weapon>& t) {
        t.Field("power", &Weapon::power).Field("ammo", &Weapon::ammo).Field("label", &Weapon::label);
        t.Field("element", &Weapon::element).Field("offset", &Weapon::offset).Field("levels", &Weapon::levels);
        t.Field("muzzle", &Weapon::muzzle).Field("body", &Weapon::body).Field("points", &Weapon::points);
        t.Method("Fire", &Weapon::Fire).Method("FireTimes", &Weapon::FireTimes);
    }
};

// Reference paths start at the object that holds the Weapon, so they read Body/Muzzle and not
// Gun/Body/Muzzle. Muzzle is inactive, which shows that a path also reaches an inactive object and
// that a copy keeps the flag.
const char* kGun = R"({
  "name": "Gun", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
  "components": [{"type": "Weapon", "power": 2.5, "ammo": 7, "label": "hot", "element": 1,
                  "offset": [0, 1, 0], "levels": [1, 2, 3], "muzzle": "Body/Muzzle", "body": "Body",
                  "points": ["Body", "Body/Muzzle"]}],
  "children": [{"name": "Body", "scale": [2, 2, 2],
                "children": [{"name": "Muzzle", "position": [0, 0, 1], "active": false}]}]
})";

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override { TypeRegistry::Get().Register<Weapon>("Weapon"); }
    World world;
};

TEST_F(ContentTest, TemplateFieldsChildrenAndReferences) {
    auto r = BuildTemplateFromText(kGun, nullptr, "gun.json");
    ASSERT_TRUE(r.ok());
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    GameObject& proto = *r.root;
    EXPECT_TRUE(proto.IsPrototype());
    auto* w = proto.GetComponent<Weapon>();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->power, 2.5f);
    EXPECT_EQ(w->ammo, 7);
    EXPECT_EQ(w->label, "hot");
    EXPECT_EQ(w->element, Element::Flame);
    EXPECT_EQ(w->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w->muzzle.get(), proto.transform().Find("Body/Muzzle"));
    ASSERT_EQ(w->points.size(), 2u);
    EXPECT_EQ(proto.tag(), "Player");
    EXPECT_EQ(proto.layer(), 3);

    // A copy's references point into the copy, not the template.
    Weapon& copy = world.Instantiate(*w);
    // Instantiate was handed the component, yet it copies the whole object with its children and
    // returns the matching Weapon of the copy.
    EXPECT_FALSE(copy.gameObject().IsPrototype());
    EXPECT_EQ(copy.muzzle.get(), copy.transform().Find("Body/Muzzle"));
    EXPECT_EQ(copy.body.get(), &copy.transform().Find("Body")->gameObject());
    EXPECT_EQ(copy.points[1].get(), copy.transform().Find("Body/Muzzle"));
    EXPECT_FALSE(copy.transform().Find("Body/Muzzle")->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(copy.power, 2.5f);
    // World pose of a child under a scaled parent.
    Vec3 m = copy.muzzle->position();
    // Worked through: Muzzle's local (0, 0, 1) becomes (0, 0, 2) under Body's scale, turns to (2,
    // 0, 0) with the root, and adds the root position (1, 2, 3) to give (3, 2, 3).
    EXPECT_NEAR(m.x, 1 + 2, 1e-4);  // rotated 90 about y: +z becomes +x, scaled by 2
    EXPECT_NEAR(m.y, 2, 1e-4);
    EXPECT_NEAR(m.z, 3, 1e-4);
}

TEST_F(ContentTest, NamedMethodsCallableByName) {
    GameObject& g = world.CreateObject("G");
    Weapon& w = g.AddComponent<Weapon>();
    EXPECT_TRUE(TypeRegistry::Get().Invoke(w, "Fire"));
    EXPECT_TRUE(TypeRegistry::Get().Invoke(w, "FireTimes", 3));
    EXPECT_FALSE(TypeRegistry::Get().Invoke(w, "Missing"));
    EXPECT_EQ(g.SendMessage("Fire"), 1);
    // One from Fire, three from FireTimes and one from SendMessage; the unknown name adds nothing.
    EXPECT_EQ(w.fired, 5);
}

TEST_F(ContentTest, BadContentGivesReadableErrorsNeverACrash) {
    struct Case {
        const char* json;
        const char* fragment;
        // Whether a root still comes back. In this table it is false only for text that is not
        // JSON or whose top level is not an object; a bad field, component or reference is
        // reported and a root is returned all the same.
        bool builds;
    };
    // The limits behind the number rows: 1e300 and 1e39 are finite doubles above the largest
    // float, about 3.4e38. 1e20 and 99999999999 are above 2147483647, the largest 32-bit int, and
    // 4294967296 is 2^32, which would turn into layer 0 if cut to 32 bits.
    const Case cases[] = {
        {"[1, 2]", "JSON object", false},
        {"{\"name\": \"A\", \"components\": [{\"type\": \"Nope\"}]}", "unknown component type 'Nope'", true},
        {"{\"name\": \"A\", \"components\": [{\"type\": \"Weapon\", \"power\": \"hot\"}]}", "Weapon.power", true},
        {"{\"name\": \"A\", \"components\": [{\"type\": \"Weapon\", \"muzzle\": \"No/Such\"}]}", "No/Such", true},
        {"{\"name\": \"A\", \"components\": [{\"type\": \"Weapon\", \"bogus\": 1}]}", "no field 'bogus'", true},
        {"{\"name\": \"A\", \"position\": [1, 2]}", "position", true},
        {"{\"name\": \"A\", \"children\": [{\"template\": \"missing.json\"}]}", "missing.json", true},
        {"{ not json", "not valid JSON", false},
        {"{\"name\": 5, \"children\": [{\"name\": [\"B\"]}]}", "name", true},
        {"{\"name\": {\"first\": \"A\"}, \"tag\": 3, \"active\": \"yes\"}", "name", true},
        // Numbers the field cannot hold are refused, not converted.
        {"{\"name\": \"A\", \"components\": [{\"type\": \"Weapon\", \"power\": 1e300}]}", "Weapon.power", true},
        {"{\"name\": \"A\", \"components\": [{\"type\": \"Weapon\", \"levels\": [1, 1e20]}]}", "Weapon.levels", true},
        {"{\"name\": \"A\", \"components\": [{\"type\": \"Weapon\", \"element\": 99999999999}]}", "Weapon.element",
         true},
        {"{\"name\": \"A\", \"position\": [0, 1e39, 0], \"layer\": 4294967296}", "position", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto r = BuildTemplateFromText(c.json, nullptr, "bad.json");
        EXPECT_EQ(r.ok(), c.builds);
        ASSERT_FALSE(r.errors.empty());
        bool found = false;
        // One case can break several fields, as position and layer in the last row, so the
        // fragment may sit in any of the errors.
        for (auto& e : r.errors) found |= e.find(c.fragment) != std::string::npos;
        EXPECT_TRUE(found) << r.errors.front();
    }
}

// {"name": "n0", "children": [{"name": "n1", "children": [ ... ]}]}, `levels` objects deep.
std::string Nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "{\"name\": \"n" + std::to_string(i) + "\", \"children\": [";
    // The innermost {} is one more object below the named ones, so Nested(40) builds a tree 41
    // deep.
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

// Follows the first child at every step and counts the root as 1, so it gives the full depth only
// for trees without branches, which is what Nested makes.
int Depth(const GameObject& root) {
    int depth = 1;
    for (const Transform* t = &root.transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    return depth;
}

TEST_F(ContentTest, SceneObjectsWithAWrongKindOfNameAreBuiltAndReported) {
    Json scene =
        Json::parse(R"({"objects": [{"name": 7}, {"name": null, "children": [{"name": false}]}, {"name": "Ok"}]})");
    std::vector<std::string> errors;
    EXPECT_NO_THROW(errors = BuildScene(world, scene, nullptr, "scene.json"));
    // One error each for 7, null and false. The last is on a child, so a bad name on a parent does
    // not keep its children from being read.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_NE(world.Find("Ok"), nullptr);
}

TEST_F(ContentTest, DeepNestingIsCutAtTheDepthLimitWithAnError) {
    // Parsed JSON nested too deep is refused whole.
    auto errors = BuildSceneFromText(world, "{\"objects\": [" + Nested(15000) + "]}", nullptr, "scene.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nested deeper than"), std::string::npos) << errors[0];
    EXPECT_TRUE(world.RootObjects().empty());

    // A tree deeper than the object limit, however it was made, keeps its first levels.
    Json scene = Json::parse("{\"objects\": [" + Nested(15000) + "]}");
    // Passing parsed JSON goes round the nesting check made on text, so this reaches the limit on
    // objects instead. The levels below that limit are dropped with one error in total, not one
    // per level.
    errors = BuildScene(world, scene, nullptr, "scene.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nests deeper than 64"), std::string::npos) << errors[0];
    ASSERT_EQ(world.RootObjects().size(), 1u);
    EXPECT_EQ(Depth(*world.RootObjects()[0]), kMaxContentDepth);

    // Templates count with the depth they are placed at.
    auto deep = BuildTemplate(Json::parse(Nested(40)), nullptr, "deep.json");
    ASSERT_TRUE(deep.ok());
    AssetLoader loader = [&](const std::string&, std::type_index) -> std::shared_ptr<void> { return deep.root; };
    auto outer = BuildTemplate(Json::parse(R"({"children": [{"children": [{"template": "deep.json"}]}]})"), loader);
    // Two objects stand above the placed template and the template is 41 deep: 43 in all, within
    // 64.
    EXPECT_EQ(Depth(*outer.root), 2 + 41);
    std::string text = Nested(30);
    // Puts the template in place of the innermost object, at level 31. 30 + 41 = 71 passes the
    // limit, though 41 alone does not.
    text.replace(text.find("{}"), 2, R"({"template": "deep.json"})");
    auto tooDeep = BuildTemplate(Json::parse(text), loader);
    ASSERT_TRUE(tooDeep.ok());
    ASSERT_EQ(tooDeep.errors.size(), 1u);
    EXPECT_NE(tooDeep.errors[0].find("'deep.json' here would nest deeper"), std::string::npos) << tooDeep.errors[0];
    // The template is left out whole instead of being cut to fit, so just the 30 named objects
    // remain.
    EXPECT_EQ(Depth(*tooDeep.root), 30);
}

TEST_F(ContentTest, NestedTemplatesAndScenesWithCrossReferences) {
    auto gun = BuildTemplateFromText(kGun, nullptr, "gun.json");
    AssetLoader loader = [&](const std::string& path, std::type_index type) -> std::shared_ptr<void> {
        if (path == "gun.json" && type == std::type_index(typeid(GameObject))) return gun.root;
        return nullptr;
    };
    Json scene = Json::parse(R"({"objects": [
        {"template": "gun.json", "name": "PlayerGun", "position": [0, 0, 5]},
        {"name": "Aimer", "components": [{"type": "Weapon", "body": "PlayerGun/Body"}]}]})");
    auto errors = BuildScene(world, scene, loader, "scene.json");
    EXPECT_TRUE(errors.empty()) << errors.front();
    GameObject* pg = world.Find("PlayerGun");
    ASSERT_NE(pg, nullptr);
    EXPECT_EQ(pg->transform().localPosition(), Vec3(0, 0, 5));
    Weapon* aimer = world.Find("Aimer")->GetComponent<Weapon>();
    // In a scene a path can start at a root object, here under the name the scene gave it instead
    // of the template's Gun.
    EXPECT_EQ(aimer->body.get(), world.Find("PlayerGun/Body"));
    EXPECT_EQ(pg->GetComponent<Weapon>()->muzzle.get(), pg->transform().Find("Body/Muzzle"));
}

}  // namespace
