// The module's list views: a pool of cells spawned from one template under one container, reused in index order
// on every LoadData, the surplus hidden (never destroyed). A hidden cell keeps its last content until reused.
//
// LoadData: BeforeLoad, then for i from 0 while i < Count() (read afresh each step) the pooled cell i or a new one
// (SpawnCell), activated, indexed and filled by ConfigCell; then HideUnused. A LoadData made while the list is
// loading (from ConfigCell or from anything a cell runs while being filled) is refused: it logs and keeps the
// rows; defer such a reload with engine::DelayDoFrame. Main thread only.
#pragma once

#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace reward {

class IMMOListView : public engine::Behaviour {
public:
    virtual void Show(bool pShow) = 0;
    virtual void LoadData() = 0;
    virtual void ClearSelection() = 0;
};

class MMOListCell : public engine::Behaviour {
public:
    MMOListCell() { hooks = 0; }
    void SetIndex(int pIndex) { mIndex = pIndex; }
    int Index() const { return mIndex; }

protected:
    // A tap on pBtn calls (cell->*pClick)() while this cell lives (call once, from Awake); null pBtn: nothing.
    template <class C>
    void BindClick(engine::Button* pBtn, void (C::*pClick)()) {
        if (!pBtn) return;
        engine::Ref<C> self(static_cast<C*>(this));
        pBtn->onClick.AddListener([self, pClick] {
            if (C* c = self.get()) (c->*pClick)();
        });
    }

private:
    int mIndex = 0;  // the row the cell shows
};

template <class T>
class MMOListView : public IMMOListView {
public:
    engine::Ref<engine::GameObject> mTplCell;  // the cell template; carries a T
    engine::Ref<engine::Transform> mCtnCells;  // cells are created under it

    MMOListView() { hooks = 0; }

    void Show(bool pShow) override { gameObject().SetActive(pShow); }
    void ClearSelection() override {}

    // False, rows kept, when refused (a reload from inside a reload) or when a cell could not be spawned.
    bool Reload() {
        if (mLoading) {
            engine::LogWarning("list view: LoadData while the list is loading is refused; "
                               "defer it with engine::DelayDoFrame");
            return false;
        }
        mLoading = true;
        BeforeLoad();
        bool ok = true;
        for (int i = 0; i < Count(); ++i) {
            T* cell = i < static_cast<int>(mCells.size()) ? mCells[static_cast<size_t>(i)].get() : nullptr;
            if (!cell) {
                cell = SpawnCell();
                if (!cell) {
                    ok = false;
                    break;
                }
                if (i < static_cast<int>(mCells.size())) mCells[static_cast<size_t>(i)] = engine::Ref<T>(cell);
                else mCells.emplace_back(cell);
            }
            cell->gameObject().SetActive(true);
            cell->SetIndex(i);
            ConfigCell(*cell);
        }
        HideUnused();
        mLoading = false;
        return ok;
    }
    void LoadData() override { Reload(); }

    // The pooled cells, spawned ones only, in index order (the pool grows, never shrinks).
    size_t PoolSize() const { return mCells.size(); }
    T* CellAt(size_t i) const { return i < mCells.size() ? mCells[i].get() : nullptr; }
    bool IsLoading() const { return mLoading; }

protected:
    virtual void BeforeLoad() {}
    virtual int Count() const = 0;
    virtual void ConfigCell(T& pCell) = 0;

    // A copy of the template under the container at scale 1, or null (logged) without a template or a T on it.
    T* SpawnCell() {
        engine::GameObject* tpl = mTplCell.get();
        engine::World* world = gameObject().world();
        if (!tpl || !world) {
            engine::LogError("list view: no cell template");
            return nullptr;
        }
        engine::GameObject& copy = world->Instantiate(*tpl, mCtnCells.get(), false);
        copy.transform().SetLocalScale(engine::Vec3{1, 1, 1});
        T* cell = copy.template GetComponent<T>();
        if (!cell) engine::LogError("list view: the cell template carries no cell");
        return cell;
    }
    // Deactivates every pooled cell from Count() to the end of the pool.
    void HideUnused() {
        for (size_t i = static_cast<size_t>(std::max(Count(), 0)); i < mCells.size(); ++i)
            if (T* cell = mCells[i].get()) cell->gameObject().SetActive(false);
    }

    std::vector<engine::Ref<T>> mCells;

private:
    bool mLoading = false;
};

}  // namespace reward
