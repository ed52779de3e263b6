#include "game/hand.h"

#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/player.h"

namespace game {

void Hand::Start() {
    GameManager* gm = GameSet::instance().gameManager.get();
    if (gm && !gm->IsDestroyed())
        if (Player* p = gm->player.get()) p->hand = engine::Ref<Hand>(this);
}

}  // namespace game
