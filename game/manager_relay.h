// ManagerRelay: lets controls inside screen templates call the scene
// controller (a template cannot name the scene's objects). Each method
// forwards to GameSet::gameManager; nothing when there is none.
#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

class GameManager;

class ManagerRelay : public engine::Behaviour {
public:
    ManagerRelay() { hooks = 0; }
    ManagerRelay(const ManagerRelay&) = default;

    void PlayGame();
    void ShopOpen();
    void OpenXGQ();
    void CLoseXGQ();
    void ADDLevel();
    void JianLevel();
    void AddLevel();
    void SwitchWeapon();
    void KillWave();
    void HandID(int a);

    static void Describe(engine::TypeBuilder<ManagerRelay>& t);
};

}  // namespace game
