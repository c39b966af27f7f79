#include "app/SaveNotice.h"

#include <utility>

#include "content/Texts.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"
#include "platform/store/SaveHandover.h"
#include "platform/store/SqliteStore.h"

namespace roket {

SaveNotice::SaveNotice(Engine& engine, Log& log, OpenedStore& opened, std::string savePath)
    : engine_(engine), log_(log), opened_(opened), path_(std::move(savePath)) {
    if (opened_.inUseElsewhere)
        state_ = State::Elsewhere;
    else if (opened_.store && opened_.store->saves() && path_ != "memory")
        state_ = State::Holding;
    // A request left by a copy that is gone is no one's: the lock is this copy's now.
    if (state_ == State::Holding) clearTakeOverRequest(path_);
}

void SaveNotice::advance(double seconds) {
    if (state_ == State::Off) return;
    sinceLook_ += seconds > 0.0 ? seconds : 0.0;
    if (state_ == State::Holding) {
        if (sinceLook_ < kHolderLooks) return;
        sinceLook_ = 0.0;
        if (takeOverRequested(path_)) letGo();
        return;
    }
    holdGame();
    if (state_ == State::Waiting && sinceLook_ >= kWaiterLooks) {
        sinceLook_ = 0.0;
        if (tryTakeOver()) return;
    }
    if (!canvas_) build();  // the first frame, or the scene changed under the notice
    refresh();
}

void SaveNotice::letGo() {
    // Everything this copy has reaches the file before it is let go; a commit that fails now is
    // tried again at the next look, the request still standing.
    if (!opened_.store->letGo()) return;
    state_ = State::Elsewhere;
    opened_.inUseElsewhere = true;
    log_.info("store", "another copy of the game asked for " + path_ + "; saved everything and let it go");
    holdGame();
    build();
    refresh();
}

void SaveNotice::playHere() {
    if (state_ != State::Elsewhere) return;
    if (!requestTakeOver(path_)) {
        log_.error("store", "cannot ask the other copy of the game for " + path_ + " (cannot make " +
                                takeOverRequestPath(path_) + ")");
        return;
    }
    state_ = State::Waiting;
    sinceLook_ = kWaiterLooks;  // look at once, at the next frame
    refresh();
}

bool SaveNotice::tryTakeOver() {
    if (saveHeldElsewhere(path_)) {
        // A request lost on the way (the holder that answered it closed, another took the save
        // meanwhile): ask again.
        if (!takeOverRequested(path_)) requestTakeOver(path_);
        return false;
    }
    OpenedStore fresh = openStore(path_, log_);
    if (fresh.inUseElsewhere) return false;  // another copy was quicker: go on waiting
    clearTakeOverRequest(path_);
    opened_.store->takeFrom(*fresh.store);
    opened_.outcome = fresh.outcome;
    opened_.movedAsideTo = fresh.movedAsideTo;
    opened_.journalKeptAt = fresh.journalKeptAt;
    opened_.inUseElsewhere = false;
    // A file that cannot be used after all plays from memory, as at any launch; its line is said.
    state_ = opened_.store->saves() ? State::Holding : State::Off;
    if (state_ == State::Holding) log_.info("store", "playing here with " + path_);
    takeDown();
    releaseGame();
    return true;
}

void SaveNotice::build() {
    if (!engine_.hasScene()) return;
    Scene& scene = engine_.scene();
    SceneObject& canvas = scene.create(kCanvasName);
    canvas.add<Canvas>().sortingOrder = kSortingOrder;
    // In the way of every press: nothing under the notice can be touched.
    SceneObject& backdrop = scene.create("BaskaPencereArkaplan", &canvas);
    auto& shade = backdrop.add<UiImage>();
    shade.anchor = {0.5f, 0.5f};
    shade.size = {4000.0f, 4000.0f};
    shade.color = {0.10f, 0.12f, 0.25f, 0.94f};

    SceneObject& lineObject = scene.create(kLineName, &canvas);
    auto& line = lineObject.add<TextLabel>();
    line.anchor = {0.5f, 0.5f};
    line.offset = {0.0f, 50.0f};
    line.size = {420.0f, 40.0f};
    line.text = text(Text::OpenElsewhere);
    line.fontSize = 22.0f;
    line.color = {1.0f, 1.0f, 1.0f, 1.0f};
    line.order = 1;

    SceneObject& buttonObject = scene.create(kButtonName, &canvas);
    auto& button = buttonObject.add<Button>();
    button.anchor = {0.5f, 0.5f};
    button.offset = {0.0f, -30.0f};
    button.size = {240.0f, 66.0f};
    button.image = "ui/button";
    button.caption = text(Text::PlayHere);
    button.color = {0.98f, 0.55f, 0.12f, 1.0f};
    button.binding = "SaveNotice.PlayHere";
    button.order = 1;
    button.onClick = [this] { playHere(); };

    canvas_ = &canvas;
    button_ = &buttonObject;
}

void SaveNotice::refresh() {
    // Pressed once: it waits for the other copy, as the browser's button does.
    if (SceneObject* b = button_.get()) b->get<Button>()->interactable = state_ == State::Elsewhere;
}

void SaveNotice::takeDown() {
    if (SceneObject* c = canvas_.get()) c->scene().destroy(c);
    canvas_.reset();
    button_.reset();
}

void SaveNotice::holdGame() {
    if (!holding_) {
        heldTimeScale_ = engine_.timeScale();
        holding_ = true;
        if (engine_.audio()) engine_.audio()->suspendAll(true);
    } else if (engine_.timeScale() != 0.0f) {
        heldTimeScale_ = engine_.timeScale();  // a scene loaded under the notice
    }
    engine_.setTimeScale(0.0f);
}

void SaveNotice::releaseGame() {
    if (!holding_) return;
    holding_ = false;
    if (engine_.timeScale() != 0.0f) heldTimeScale_ = engine_.timeScale();
    engine_.setTimeScale(heldTimeScale_);
    if (engine_.audio()) engine_.audio()->suspendAll(false);
}

}  // namespace roket
