#pragma once
// A small scene of its own on the real engine, for the scripts that need only a few objects.
#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Store.h"

namespace roket::testing {

struct SceneOf {
    Store store;
    Log log;
    Engine engine{store, log};
    explicit SceneOf(std::function<void(Scene&)> build) {
        engine.registerScene(0, "Deneme", std::move(build));
        engine.loadSceneNow(0);
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

}  // namespace roket::testing
