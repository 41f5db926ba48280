// The diamonds balance: a saved double with money operations; spending rules belong to callers.
#pragma once

#include <functional>

#include "data/SavedDataObjects.h"

namespace Packs::DataManager {

class IMoneyStore {
public:
    virtual ~IMoneyStore() = default;
    virtual double Money() = 0;
    virtual void SetMoney(double money) = 0;
    virtual Platform::EventToken SubscribeOnMoneyChanged(std::function<void()> callback) = 0;
    virtual void UnsubscribeOnMoneyChanged(Platform::EventToken token) = 0;
};

class MoneyStoreObject : public SavedDataDoubleObject, public IMoneyStore {
public:
    double Money() override { return Value(); }
    void SetMoney(double money) override { SetValue(money); }
    Platform::EventToken SubscribeOnMoneyChanged(std::function<void()> callback) override {
        return SubscribeOnDataObjectChanged(std::move(callback));
    }
    void UnsubscribeOnMoneyChanged(Platform::EventToken token) override { UnsubscribeOnDataObjectChanged(token); }

    // Adds a million; no ceiling.
    void MaxMoney() { SetMoney(Money() + 1000000); }
    void ResetMoney() { SetMoney(0); }
    // No lower bound: a negative bonus can go below zero.
    void AddMoney(int bonus) { SetMoney(Money() + bonus); }
};

}  // namespace Packs::DataManager
