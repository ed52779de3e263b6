// The scene controller and the player of the current scene, for components
// that reach them through GameSet. None when there is no scene or while the
// one they belong to is being destroyed.
#pragma once

#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/player.h"

namespace game {

inline GameManager* LiveGameManager() {
    GameManager* gm = GameSet::instance().gameManager.get();
    return gm && !gm->IsDestroyed() ? gm : nullptr;
}

inline Player* LivePlayer() {
    GameManager* gm = LiveGameManager();
    Player* p = gm ? gm->player.get() : nullptr;
    return p && !p->IsDestroyed() ? p : nullptr;
}

}  // namespace game
