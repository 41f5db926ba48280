// A colour as the data file stores it: four float channels, unclamped.
#pragma once

#include "data/SavedRecord.h"
#include "platform/core/Math.h"

namespace Packs::DataManager {

class SerializedColor : public SavedRecord {
public:
    SerializedColor() = default;
    explicit SerializedColor(const Platform::Color& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}

    std::string TypeName() const override { return "Packs.DataManager.SerializedColor"; }
    void VisitFields(FieldVisitor& v) override {
        v.Float("r", r);
        v.Float("g", g);
        v.Float("b", b);
        v.Float("a", a);
    }
    Platform::Color ToColor() const { return {r, g, b, a}; }

    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

}  // namespace Packs::DataManager
