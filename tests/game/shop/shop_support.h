// Helpers of the carousel, shop, upgrade and joystick tests: the game
// started on the shipped content with the main page out of the way, the
// scene's player (made when the scene has none) and copies of this suite's
// templates placed on the scene's canvas.
#pragma once

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "game/hand.h"
#include "game/player.h"
#include "game/resource_manager.h"
#include "game/screens.h"
#include "game/shop.h"
#include "game/support/game_fixture.h"

namespace gametest {

class ShopSuite : public GameTest {
protected:
    // The game started; with `prepare`, the record is changed, saved and
    // the scene reloaded on it (the first load reads the stored record).
    void StartGame(const std::function<void(game::UserData&)>& prepare = {}) {
        game::RegisterShopTypes();
        Start();
        engine::SetLogLevel(engine::LogLevel::Error);
        if (prepare) {
            prepare(Set().userData);
            Set().SaveUserData();
            ReloadScene();
        }
        Manager().HideAllUI();
        Step();
    }

    game::Player& ThePlayer() {
        if (game::Player* p = Manager().player.get()) return *p;
        auto& go = world->CreateObject("Player");
        auto& p = go.AddComponent<game::Player>();
        Step();
        Manager().player = engine::Ref<game::Player>(&p);
        return p;
    }

    // A copy of the bundle template at `path` under the scene's canvas.
    engine::GameObject& Place(const std::string& path, bool active = true) {
        auto proto = game::ResourceManager::Instance()->LoadRes<engine::GameObject>(path);
        EXPECT_NE(proto, nullptr) << path;
        engine::GameObject* canvas = world->Find("Canvas");
        EXPECT_NE(canvas, nullptr);
        engine::GameObject& go = world->Instantiate(*proto, &canvas->transform());
        if (active) go.SetActive(true);
        return go;
    }

    // Materials of every renderer below `g` (copies of a template share its materials).
    static std::set<const void*> Materials(const engine::GameObject& g) {
        std::set<const void*> out;
        for (auto* r : g.GetComponentsInChildren<engine::Renderer>(true))
            for (auto& m : r->sharedMaterials) out.insert(m.get());
        return out;
    }

    // The template of the model of skin `skin` for `element`.
    engine::GameObject* ModelTemplate(int skin, game::AllAttackEvent element) {
        for (const auto& s : Set().matter->AllSkin.at(skin).AllSkin)
            if (s.attackEvent == element)
                return game::ResourceManager::Instance()->LoadRes<engine::GameObject>(s.SkinObjUrl).get();
        return nullptr;
    }

    // The player's hand models alive (not being destroyed).
    std::vector<engine::GameObject*> Models() {
        std::vector<engine::GameObject*> out;
        for (auto* c : ThePlayer().transform().children())
            if (!c->gameObject().IsDestroyed()) out.push_back(&c->gameObject());
        return out;
    }

    bool PlayerHolds(int skin, game::AllAttackEvent element) {
        auto models = Models();
        engine::GameObject* proto = ModelTemplate(skin, element);
        if (models.size() != 1 || !proto) return false;
        // The hand may mount effects below itself: the template's materials
        // must all be there.
        const auto have = Materials(*models[0]), want = Materials(*proto);
        return std::includes(have.begin(), have.end(), want.begin(), want.end());
    }

    int Toasts() {
        engine::Transform* top = Manager().TopUINode.get();
        return top ? static_cast<int>(top->gameObject().GetComponentsInChildren<game::ToastUI>().size()) : 0;
    }
};

}  // namespace gametest
