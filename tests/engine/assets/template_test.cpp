// Object templates from a bundle: fields, children, references inside the
// template, nested templates and asset fields resolved from the same bundle.
#include <gtest/gtest.h>

#include "engine/assets/bundle.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "media.h"

namespace {

using testmedia::Bytes;

// A component with one field of every asset-bearing kind.
class Probe : public engine::Behaviour {
public:
    int HP = 0;
    std::string Label;
    engine::Ref<engine::Transform> EffPos;
    std::shared_ptr<engine::AudioClip> HitClip;
    std::vector<std::shared_ptr<engine::AudioClip>> Steps;
    std::shared_ptr<engine::Sprite> Icon;
    engine::TemplateRef Ball;

    // The names given here are the keys that template text uses to set the fields, so renaming one
    // breaks the JSON in the fixture below.
    static void Describe(engine::TypeBuilder<Probe>& t) {
        t.Field("HP", &Probe::HP)
            .Field("Label", &Probe::Label)
            .Field("EffPos", &Probe::EffPos)
            .Field("HitClip", &Probe::HitClip)
            .Field("Steps", &Probe::Steps)
            .Field("Icon", &Probe::Icon)
            .Field("Ball", &Probe::Ball);
    }
};

class BundleTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates name their component types as text, so "Probe" must be registered before a
        // template that uses it is loaded.
        engine::TypeRegistry::Get().Register<Probe>("Probe");
        // The archive is built in memory. enemy.json draws on the other good entries, while
        // broken.json and loop.json are there for the failure test. The clip lengths come from
        // frames over rate: 11025 / 22050 is 0.5 seconds.
        Bytes zip = testmedia::Zip({
            {"enemy.json", testmedia::Text(R"({
                "name": "EnemyA", "tag": "Enemy", "layer": 3,
                "components": [ { "type": "Probe", "HP": 120, "Label": "grunt", "EffPos": "Body/EffPos",
                                  "HitClip": "sfx/hit.wav", "Steps": ["sfx/hit.wav", "sfx/step.wav"],
                                  "Icon": "ui/flat.json", "Ball": "fx/ball.json" } ],
                "children": [ { "name": "Body", "position": [0, 1, 0],
                                "children": [ { "name": "EffPos", "position": [0, 0.2, 0] } ] },
                              { "template": "fx/ball.json", "name": "Held" } ] })")},
            {"fx/ball.json", testmedia::Text(R"({"name": "Ball", "components": [ { "type": "Probe", "HP": 5 } ]})")},
            {"broken.json", testmedia::Text(R"({"name": "Broken", "components": [ { "type": "Probe",
                                                "HitClip": "sfx/none.wav", "EffPos": "Nowhere" } ]})")},
            {"loop.json", testmedia::Text(R"({"name": "Loop", "children": [ { "template": "loop.json" } ]})")},
            {"sfx/hit.wav", testmedia::Wav(1, 1, 22050, 16, 11025)},
            {"sfx/step.wav", testmedia::Wav(1, 2, 44100, 16, 4410)},
            {"ui/flat.json", testmedia::Text(R"({"sprite": {"width": 64, "height": 32, "color": "#ff8000"}})")},
        });
        std::string error;
        bundle_ = engine::AssetBundle::OpenFromMemory(zip, &error);
        ASSERT_TRUE(bundle_) << error;
    }
    std::shared_ptr<engine::AssetBundle> bundle_;
};

TEST_F(BundleTemplates, BuildsFieldsChildrenReferencesAndAssetsFromTheBundle) {
    auto proto = bundle_->LoadTemplate("enemy.json");
    ASSERT_TRUE(proto);
    // The streamed message is evaluated only when the expectation fails, so indexing [0] never
    // happens on an empty list.
    EXPECT_TRUE(bundle_->TemplateErrors("enemy.json").empty()) << bundle_->TemplateErrors("enemy.json")[0];
    EXPECT_EQ(proto->name(), "EnemyA");
    EXPECT_EQ(proto->tag(), "Enemy");
    EXPECT_EQ(proto->layer(), 3);
    Probe* p = proto->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->HP, 120);
    EXPECT_EQ(p->Label, "grunt");
    ASSERT_TRUE(p->EffPos);
    // The path in the JSON is resolved from the template's root, and the field then points at the
    // transform inside this same prototype.
    EXPECT_EQ(p->EffPos.get(), proto->transform().Find("Body/EffPos"));

    // Asset fields are the bundle's cached objects.
    EXPECT_EQ(p->HitClip, bundle_->LoadAudioClip("sfx/hit.wav"));
    ASSERT_TRUE(p->HitClip);
    EXPECT_FLOAT_EQ(p->HitClip->length(), 0.5f);
    ASSERT_EQ(p->Steps.size(), 2u);
    EXPECT_EQ(p->Steps[1]->channels, 2);
    ASSERT_TRUE(p->Icon);
    EXPECT_EQ(p->Icon->width, 64);
    // The hex pair 80 is 128, so green is 128 / 255, and a colour written without alpha gets 1.
    EXPECT_EQ(p->Icon->color, (engine::Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(p->Ball.path, "fx/ball.json");
    // A template field keeps both its path and the loaded prototype, and that prototype is the one
    // the bundle has cached.
    EXPECT_EQ(p->Ball.prototype, bundle_->LoadTemplate("fx/ball.json"));
    EXPECT_EQ(p->Ball.prototype->GetComponent<Probe>()->HP, 5);

    // A nested template child, renamed by its node.
    engine::Transform* held = proto->transform().Find("Held");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->gameObject().GetComponent<Probe>()->HP, 5);

    // Cached by path: the same prototype again.
    EXPECT_EQ(bundle_->LoadTemplate("enemy.json"), proto);
}

// Instantiating must treat two kinds of pointer differently: a reference into the template's own
// tree moves to the copy, while an asset stays shared.
TEST_F(BundleTemplates, InstancesPointIntoThemselvesAndShareAssets) {
    auto proto = bundle_->LoadTemplate("enemy.json");
    ASSERT_TRUE(proto);
    engine::World world;
    engine::GameObject& a = world.Instantiate(*proto);
    engine::GameObject& b = world.Instantiate(*proto);
    Probe* pa = a.GetComponent<Probe>();
    Probe* pb = b.GetComponent<Probe>();
    ASSERT_TRUE(pa && pb);
    // Both instances must find their own child. If the pointer were copied as it is, both would
    // refer to the prototype's transform.
    EXPECT_EQ(pa->EffPos.get(), a.transform().Find("Body/EffPos"));
    EXPECT_EQ(pb->EffPos.get(), b.transform().Find("Body/EffPos"));
    EXPECT_EQ(pa->HitClip, pb->HitClip);
    EXPECT_EQ(pa->Ball.prototype, pb->Ball.prototype);
    // Copying the owner leaves the template field alone, so it still points at a prototype and not
    // at a live object.
    EXPECT_TRUE(pa->Ball.prototype->IsPrototype());
}

TEST_F(BundleTemplates, ContentProblemsAreReportedNotFatal) {
    // Has to be set up before loading, since the message checked at the end is logged while
    // loop.json is being built.
    engine::LogCapture log;
    auto broken = bundle_->LoadTemplate("broken.json");
    ASSERT_TRUE(broken);  // built, with the bad fields left empty
    EXPECT_EQ(broken->GetComponent<Probe>()->HitClip, nullptr);
    auto errors = bundle_->TemplateErrors("broken.json");
    // At least two, one for the missing clip and one for the unresolved path. The texts are joined
    // below so the test does not depend on their order.
    ASSERT_GE(errors.size(), 2u);
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("sfx/none.wav"), std::string::npos) << all;
    EXPECT_NE(all.find("Nowhere"), std::string::npos) << all;

    // A template that includes itself ends instead of recursing forever.
    auto loop = bundle_->LoadTemplate("loop.json");
    // Either result is accepted: no template at all, or a root whose self-including child was
    // dropped.
    if (loop) {
        EXPECT_EQ(loop->transform().childCount(), 0);
    }
    EXPECT_TRUE(log.Contains("includes itself"));
}

}  // namespace
