// A base for manager components of which one instance exists, found or made on first use.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeName.h"

template <class T>
class Singleton : public Platform::Component {
public:
    // The live manager: the registered one, else the first found in the loaded scenes, else a new
    // object named after the class carrying a fresh T.
    static T* Ins() {
        if (m_ins.Get()) return m_ins.Get();
        Platform::Engine& engine = Platform::Engine::Current();
        m_ins = engine.FindObjectOfType<T>();
        if (!m_ins.Get()) {
            Platform::SceneObject& object = Platform::SceneObject::Create(Platform::ShortTypeName<T>());
            m_ins = &object.AddComponent<T>();
        }
        return m_ins.Get();
    }

    // Managers that stay with their scene override this and call MakeSingleton(false).
    void Awake() override { MakeSingleton(true); }
    void Start() override {}

    // A second live manager destroys its own object. destroyOnload = true keeps the manager's
    // root object across scene loads (the name is historic).
    void MakeSingleton(bool destroyOnload) {
        T* self = static_cast<T*>(this);
        if (T* existing = m_ins.Get(); existing && existing != self) {
            Owner().Destroy();
            return;
        }
        m_ins = self;
        if (destroyOnload) Owner().Root().KeepAcrossLoads();
    }

private:
    static inline Platform::ObjectPtr<T> m_ins;  // one per manager class, for the whole run
};
