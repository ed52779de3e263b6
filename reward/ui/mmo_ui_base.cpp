#include "reward/ui/mmo_ui_base.h"

#include <algorithm>
#include <utility>

namespace reward {

void MMOUIBase::Close() {
    if (manager_) manager_->Close(*this);
}

void MMOUIManager::Open(MMOUIBase& ui) {
    if (ui.open_) {
        // Already showing: it comes to the top of the stack and opens again.
        std::erase(stack_, &ui);
        std::erase(open_, &ui);
    }
    ui.gameObject().SetActive(true);
    if (!ui.inited_) {
        ui.inited_ = true;
        ui.OnInit();
    }
    ui.open_ = true;
    open_.push_back(&ui);
    if (ui.IsStack) stack_.push_back(&ui);
    history_.push_back("open " + ui.UIName());
    ui.OnOpen();
}

void MMOUIManager::Close(MMOUIBase& ui) {
    if (!ui.open_) return;
    const bool wasTop = !stack_.empty() && stack_.back() == &ui;
    ui.open_ = false;
    std::erase(stack_, &ui);
    std::erase(open_, &ui);
    ui.gameObject().SetActive(false);
    history_.push_back("close " + ui.UIName());
    ui.OnClose();
    if (wasTop && !stack_.empty()) stack_.back()->OnFocus();
    if (auto del = std::exchange(ui.DelClose, nullptr)) del();
}

void MMOUIManager::CloseAll() {
    while (!open_.empty()) Close(*open_.back());
}

bool MMOUIManager::IsCovered(const MMOUIBase& ui) const {
    auto it = std::find(stack_.begin(), stack_.end(), &ui);
    if (ui.open_ && it == stack_.end()) {
        // A floating screen is covered by a stacked screen opened after it.
        auto at = std::find(open_.begin(), open_.end(), &ui);
        return std::any_of(at, open_.end(), [](const MMOUIBase* s) { return s->IsStack; });
    }
    return it != stack_.end() && it + 1 != stack_.end();
}

}  // namespace reward
