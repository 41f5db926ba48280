// The diamonds balance: one saved integer with money operations; spending rules belong to callers.
#pragma once

#include <functional>

#include "data/SavedDataObjects.h"

namespace Packs::DataManager {

class IMoneyStore {
public:
    virtual ~IMoneyStore() = default;
    virtual int32_t Money() = 0;
    virtual void SetMoney(int32_t money) = 0;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnMoneyChanged(std::function<void()> callback) = 0;
};

class MoneyStoreObject : public SavedDataIntObject, public IMoneyStore {
public:
    int32_t Money() override { return Value(); }
    void SetMoney(int32_t money) override { SetValue(money); }
    [[nodiscard]] Platform::ScopedConnection SubscribeOnMoneyChanged(std::function<void()> callback) override {
        return SubscribeOnDataObjectChanged(std::move(callback));
    }

    // Adds a million, up to the largest balance.
    void MaxMoney() { AddMoney(1000000); }
    void ResetMoney() { SetMoney(0); }
    // No lower bound: a negative bonus can go below zero. The sum stops at the int range.
    void AddMoney(int32_t bonus);

    // The whole number an earlier build's 64-bit float balance stands for: rounded to the nearest,
    // held inside the int range; not-a-number is 0.
    static int32_t FromStoredDouble(double stored);

protected:
    // Earlier builds stored the balance as a 64-bit float: such an entry is turned into the integer
    // once, in memory, and reaches the file with the next save.
    int32_t ReadFrom(IDataStorage& storage) override;
};

}  // namespace Packs::DataManager
