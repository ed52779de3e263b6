/*
 * Controls in screen templates reach the scene controller through these calls. Each call looks the
 * controller up in GameSet at that moment, so a relay holds no pointer that a scene change could
 * leave stale. Calls without an argument share one helper, and the table at the end ties each
 * method to the name it is bound by.
 */
#include "game/manager_relay.h"

#include "game/game_manager.h"
#include "game/game_set.h"

namespace game {

namespace {

// Takes the target as a member-function pointer, so the live check is written once. A controller
// already being destroyed counts as none.
void Forward(void (GameManager::*fn)()) {
    GameManager* gm = GameSet::instance().gameManager.get();
    if (gm && !gm->IsDestroyed()) (gm->*fn)();
}

}  // namespace

void ManagerRelay::PlayGame() { Forward(&GameManager::PlayGame); }
void ManagerRelay::ShopOpen() { Forward(&GameManager::ShopOpen); }
void ManagerRelay::OpenXGQ() { Forward(&GameManager::OpenXGQ); }
void ManagerRelay::CLoseXGQ() { Forward(&GameManager::CLoseXGQ); }
void ManagerRelay::ADDLevel() { Forward(&GameManager::ADDLevel); }
void ManagerRelay::JianLevel() { Forward(&GameManager::JianLevel); }
void ManagerRelay::AddLevel() { Forward(&GameManager::AddLevel); }
void ManagerRelay::SwitchWeapon() { Forward(&GameManager::SwitchWeapon); }
void ManagerRelay::KillWave() { Forward(&GameManager::KillWave); }
// Forward accepts only methods without parameters, so its check is repeated here.
void ManagerRelay::HandID(int a) {
    GameManager* gm = GameSet::instance().gameManager.get();
    if (gm && !gm->IsDestroyed()) gm->HandID(a);
}

// ADDLevel and AddLevel are separate entries that differ only in case, so the spelling of these
// strings matters.
void ManagerRelay::Describe(engine::TypeBuilder<ManagerRelay>& t) {
    t.Method("PlayGame", &ManagerRelay::PlayGame)
        .Method("ShopOpen", &ManagerRelay::ShopOpen)
        .Method("OpenXGQ", &ManagerRelay::OpenXGQ)
        .Method("CLoseXGQ", &ManagerRelay::CLoseXGQ)
        .Method("ADDLevel", &ManagerRelay::ADDLevel)
        .Method("JianLevel", &ManagerRelay::JianLevel)
        .Method("AddLevel", &ManagerRelay::AddLevel)
        .Method("SwitchWeapon", &ManagerRelay::SwitchWeapon)
        .Method("KillWave", &ManagerRelay::KillWave)
        .Method("HandID", &ManagerRelay::HandID);
}

}  // namespace game
