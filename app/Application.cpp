#include "Application.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "app/Bot.h"
#include "app/OnlineSettings.h"
#include "app/ReplayLink.h"
#include "app/SaveNotice.h"
#include "app/StartMarks.h"
#include "app/UserFolders.h"
#include "app/WindowLoop.h"
#include "common/StoreKeys.h"
#include "content/Scenes.h"
#include "content/Texts.h"
#include "gameflow/GunlukParkur.h"
#include "gameflow/Hayalet.h"
#include "menus/PaylasilanKosu.h"
#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/LocalAdProvider.h"
#include "platform/device/ReachabilityProbe.h"
#include "platform/store/SqliteStore.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/interface/Assets.h"
#include "platform/store/BrowserStore.h"
#endif
#include "platform/store/Store.h"

namespace roket {

Application::Application(Options options)
    : options_(std::move(options)), recorder_(options_.course == "earlier") {}

Application::~Application() {
    notice_.reset();
    engine_.reset();
    ads_.reset();
    opened_.reset();
}

bool Application::saveInUseElsewhere() const {
    if (notice_) return notice_->shown();
    return opened_ && opened_->inUseElsewhere;
}

bool Application::start() {
    startMark("main");
#ifdef __EMSCRIPTEN__
    // The page's late package (the sounds, a run's art: web/pre.js) comes after the first frame.
    Assets::setArriving(
        EM_ASM_INT({ return Module["roket"]["late"] && !Module["roket"]["late"]["in"] ? 1 : 0; }) != 0);
#endif
    LogLevel level = LogLevel::Warning;
    Log::parseLevel(options_.log, level);
    log_.setLevel(level);

    if (!options_.scenarioFile.empty()) {
        if (auto err = Scenario::load(options_.scenarioFile, scenario_)) {
            std::fprintf(stderr, "roket: %s\n", err->c_str());
            return false;
        }
    }

    std::optional<replay::Record> replayRecord;
    if (!options_.replayFile.empty()) {
        replay::Record r;
        if (replay::looksLikeLink(options_.replayFile)) {
            if (auto refusal = replay::readLink(options_.replayFile, r)) {
                std::fprintf(stderr, "roket: --replay: %s\n", refusal->why.c_str());
                return false;
            }
        } else if (auto err = replay::readFile(options_.replayFile, r)) {
            std::fprintf(stderr, "roket: %s\n", err->c_str());
            return false;
        }
        // The run starts where the record began: the game scene, its course and frame time.
        options_.course = r.earlierCourse ? "earlier" : "current";
        options_.scene = "Oyun";
        options_.frameTime = r.frameTime;
        options_.screenWidth = r.screenWidth;
        options_.screenHeight = r.screenHeight;
        recorder_ = replay::Recorder(r.earlierCourse);
        replayRecord = std::move(r);
    }

    std::string storePath = options_.store;
    if (storePath.empty()) {
        const UserFolders folders = userFolders();
        std::string why = folders.problem;
        if (why.empty()) why = makeFolder(folders.data);
        storePath = why.empty() ? folders.data + "roket.db" : "memory";
        if (!why.empty())
            log_.error("store", "no per-user data folder (" + why + "); playing without saving");
    }
#ifdef __EMSCRIPTEN__
    // In a browser the values live as IndexedDB records (the file is only read, once, if an
    // earlier build left one).
    if (options_.store.empty() && storePath != "memory")
        opened_ = std::make_unique<OpenedStore>(openBrowserStore(storePath, log_));
    else
#endif
        opened_ = std::make_unique<OpenedStore>(openStore(storePath, log_));

    startMark("store open");
    engine_ = std::make_unique<Engine>(*opened_->store, log_);
    // A watched run's scratch values end as its scene does, before the next scene (or the
    // recorder) reads any.
    engine_->setSceneLoadWatcher([this](Engine& e) {
        if (watching_) endWatching();
        recorder_.noteSceneLoad(e);
    });
#ifndef __EMSCRIPTEN__
    // The browser says the same of a second tab on its page (web/pre.js).
    notice_ = std::make_unique<SaveNotice>(*engine_, log_, *opened_, storePath);
#endif
    engine_->random().setSeed(options_.seed);
    engine_->setScreenSize(
        {static_cast<float>(options_.screenWidth), static_cast<float>(options_.screenHeight)});
    // "auto" is the probe, except in headless runs, which stay on a local network for
    // reproducible tests unless the command line asks for the probe itself.
    probe_ = std::make_unique<ReachabilityProbe>(log_);
    if (options_.reachability == "auto" && options_.headless && !options_.reachabilityOnCommandLine)
        useReachability("lan");
    else
        useReachability(options_.reachability);
    // Before the first scene is built: the scenes take their texts from the table in this language.
    setLanguage(
        chooseLanguage(options_.language, options_.headless ? std::string() : preferredLanguageCode()));
    ads_ = std::make_unique<LocalAdProvider>(*engine_, adSettings(options_, log_, [](const char* name) {
        return static_cast<const char*>(std::getenv(name));
    }));
    engine_->setAds(ads_.get());
    registerScenes(*engine_, ContentChoices{options_.course == "earlier"});
    engine_->setToday(options_.today);
    // As the menu's entry does: the game scene's load seeds the day's course.
    if (options_.daily) GunlukParkur::secildi = 1;
    addServiceDumpSections(*this);

    if (replayRecord) {
        Store& store = engine_->store();
        store.setInt(keys::kSecilenKarakterNo, replayRecord->character);
        store.setInt(keys::kRehberTamam, replayRecord->guideDone ? 1 : 0);
        store.setInt(keys::kRehberMeteorTamam, replayRecord->meteorGuideDone ? 1 : 0);
        if (replayRecord->hitWaiting) store.setInt(keys::kOyunBitti, 1);
        store.setFloat(keys::kYuksekSkor, replayRecord->bestScore);
        store.setFloat(keys::kSonOyundakiSkor, replayRecord->lastScore);
        // What a run before it in the recording process left behind (the camera's lead speed...).
        replay::restoreCarried(replayRecord->carried);
        // A daily run plays on the day it was recorded, whatever today is.
        GunlukParkur::tekrarinGunu(*engine_, replayRecord->bestScore);
        engine_->random().setState(replayRecord->randomState);
        player_ = std::make_unique<replay::Player>(std::move(*replayRecord));
    }

    if (!options_.ghostFile.empty()) {
        replay::Record ghost;
        if (auto err = replay::readFile(options_.ghostFile, ghost)) {
            std::fprintf(stderr, "roket: --ghost %s\n", err->c_str());
            return false;
        }
        raceNext(std::move(ghost));
    }

    const int index = engine_->buildIndexOf(options_.scene);
    startMark("scenes registered");
    if (index < 0 || !engine_->loadSceneNow(index)) {
        std::fprintf(stderr, "roket: no scene named %s\n", options_.scene.c_str());
        return false;
    }
    startMark("first scene built");
    if (options_.bot) installBot(*this);
    // The share button's link is the run on the game-over screen.
    engine_->setShareLink(
        [this] { return lastRun_.empty() ? std::string() : replay::linkFragment(lastRun_); });
    if (!options_.link.empty()) openLink(options_.link);
    return true;
}

void Application::openLink(const std::string& link) {
    replay::Record r;
    offered_.reset();
    auto refusal = replay::readLink(link, r);
    if (!refusal && r.earlierCourse != (options_.course == "earlier"))
        refusal = replay::LinkRefusal{replay::LinkFault::Version, "a run on the other course"};
    if (!refusal && !replay::carriedKnown(r.carried))
        refusal =
            replay::LinkRefusal{replay::LinkFault::Version, "a run that carries values this build lacks"};
    if (refusal) {
        log_.warning("share", "the link cannot be opened: " + refusal->why);
        PaylasilanKosu::durum = refusal->fault == replay::LinkFault::Foreign   ? PaylasilanKosu::kYabanci
                                : refusal->fault == replay::LinkFault::Version ? PaylasilanKosu::kSurum
                                                                               : PaylasilanKosu::kBozuk;
        return;
    }
    PaylasilanKosu::skor = r.score;
    PaylasilanKosu::durum = PaylasilanKosu::kTeklif;
    offered_ = std::move(r);
}

void Application::takeSharedRunChoice() {
    const std::int32_t choice = std::exchange(PaylasilanKosu::secim, 0);
    if (!offered_ || choice == 0) return;
    replay::Record r = std::move(*offered_);
    offered_.reset();
    if (choice == PaylasilanKosu::kIzle) {
        startWatching(std::move(r));
        return;
    }
    // A race: the player's own run, on the course the shared run began with, its climber the ghost.
    engine_->random().setState(r.randomState);
    raceNext(std::move(r));
    engine_->setTimeScale(1.0f);
    engine_->loadSceneNow(engine_->buildIndexOf("Oyun"));
}

// The shared run plays from its own start on scratch values: its character, its lessons, its
// random state; the coins, scores and records it makes are dropped when its scene ends.
void Application::startWatching(replay::Record record) {
    Store& store = engine_->store();
    store.beginScratch();
    store.setInt(keys::kSecilenKarakterNo, record.character);
    store.setInt(keys::kRehberTamam, record.guideDone ? 1 : 0);
    store.setInt(keys::kRehberMeteorTamam, record.meteorGuideDone ? 1 : 0);
    store.setInt(keys::kOyunBitti, record.hitWaiting ? 1 : 0);
    store.setFloat(keys::kYuksekSkor, record.bestScore);
    store.setFloat(keys::kSonOyundakiSkor, record.lastScore);
    carriedBeforeWatching_ = replay::carriedNow();
    replay::restoreCarried(record.carried);
    engine_->random().setState(record.randomState);
    recorder_ = replay::Recorder(record.earlierCourse);
    replayVerdict_.reset();
    replayMatched_ = false;
    engine_->setTimeScale(1.0f);
    engine_->loadSceneNow(engine_->buildIndexOf("Oyun"));
    player_ = std::make_unique<replay::Player>(std::move(record));
    replayFrame_ = 0;
    watching_ = true;
}

void Application::endWatching() {
    watching_ = false;
    player_.reset();
    replayVerdict_.reset();
    engine_->store().endScratch();
    replay::restoreCarried(carriedBeforeWatching_);
}

void Application::afterReplayFrame() {
    std::optional<replay::Record> finished = recorder_.takeFinished();
    if (finished) lastRun_ = replay::encode(*finished);
    if (finished && !options_.recordFile.empty()) {
        const std::vector<std::uint8_t> bytes = replay::encode(*finished);
        if (FILE* f = std::fopen(options_.recordFile.c_str(), "wb")) {
            const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
            if (std::fclose(f) != 0 || !ok) log_.error("replay", "could not write " + options_.recordFile);
        } else {
            log_.error("replay", "could not write " + options_.recordFile);
        }
    }
    if (!player_ || replayVerdict_) return;
    if (auto difference = player_->check(recorder_, finished, replayFrame_)) {
        replayVerdict_ = "differs: " + *difference;
        if (player_->record().driven)
            *replayVerdict_ += " (commands from outside the player's presses drove the recorded run)";
        if (watching_) log_.warning("share", "the shared run went another way here: " + *replayVerdict_);
    } else if (player_->over()) {
        replayVerdict_ = player_->agreement();
        replayMatched_ = true;
    }
}

void Application::startGhost() {
    ghost_.reset();
    if (engine_->scene().name() != "Oyun") return;
    std::optional<replay::Record> record = std::move(nextGhost_);
    nextGhost_.reset();
    // A run checked against its record races nothing: it goes as fast as it can. Nor does one
    // whose player switched the ghost off (its engine would run for nothing).
    if (!record && player_ && options_.verify) return;
    // A shared run being watched is the only climber on the screen.
    if (watching_) return;
    if (!Hayalet::acik(engine_->store())) return;
    // A daily run races the day's best daily run, and no other course's run: none before the
    // day's first.
    if (!record && GunlukParkur::gun != 0) {
        if (engine_->store().getInt(keys::kTekrarGunlukTarih) != GunlukParkur::gun) return;
        const auto bytes = replay::kept(engine_->store(), "daily");
        replay::Record day;
        if (!bytes || replay::decode(bytes->data(), bytes->size(), day)) return;
        record = std::move(day);
    }
    if (!record) {
        const auto bytes = replay::kept(engine_->store(), "best");
        replay::Record best;
        if (!bytes || replay::decode(bytes->data(), bytes->size(), best)) return;
        record = std::move(best);
    }
    // Another course's run climbed other rockets.
    if (record->earlierCourse != (options_.course == "earlier")) return;
    SceneObject* holder = engine_->scene().find("Hayalet");
    Hayalet* race = holder ? holder->get<Hayalet>() : nullptr;
    if (!race) return;
    const int character = record->character;
    ghost_ = std::make_unique<Ghost>(std::move(*record));
    race->yaris([ghost = ghost_.get()](double step) { return ghost->placeAt(step); }, character);
}

void Application::useReachability(const std::string& choice) {
    Reachability r;
    if (choice == "auto") {
        probe_->refresh();
        engine_->setReachability(probe_.get());
    } else if (parseReachability(choice, r)) {
        reachability_.set(r);
        engine_->setReachability(&reachability_);
    } else {
        log_.warning("reachability",
                     "'" + choice + "' is not auto, none, carrier or lan; keeping the current source");
    }
}

void Application::tap(Vec2 p) {
    const int id = nextTouchId_++;
    engine_->input().feedTouch(id, p, TouchPhase::Began);
    newTaps_.emplace_back(id, p);
}

void Application::noteScenarioVerb(const std::string& verb) {
    static const char* const kFromOutside[] = {"call",      "set-position", "set-active", "set-int",
                                               "set-float", "delete-all",   "time-scale"};
    for (const char* v : kFromOutside)
        if (verb == v) recorder_.markDriven();
}

Json Application::dump() { return stateDump(*engine_, dumpSections); }

void Application::printDump() {
    // Keys read from an older file may not be UTF-8; the dump shows them with replacement characters
    // rather than failing.
    const std::string text = dump().dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool Application::step(double frameTime) {
    // Releases from the frame before: a tap ends, a key comes up.
    for (const auto& [id, p] : touchEnds_) engine_->input().feedTouch(id, p, TouchPhase::Ended);
    for (Key k : keysToRelease_) engine_->input().feedKey(k, false);
    touchEnds_.clear();
    keysToRelease_.clear();

    if (!scenario_.applyFrame(*this, frame_)) return false;
    for (auto& hook : beforeFrame) hook(*this);
    if (quit_ || botFinished) return false;
    // A shared run can be raced while the ghost is on.
    PaylasilanKosu::yarisVar = Hayalet::acik(engine_->store()) ? 1 : 0;
    takeSharedRunChoice();
    const bool running = engine_->timeScale() > 0.0f;
    if (player_) {
        // A replay plays at the frame time it was recorded with, whatever the window's clock says.
        frameTime = player_->frameTimeOf(frame_);
        std::vector<const char*> clicks;
        const int bits = running ? player_->pressesBefore(replayFrame_, &clicks) : 0;
        const Key arrows[3] = {Key::Left, Key::Right, Key::Space};
        for (int i = 0; i < 3; ++i)
            if (bits & (1 << i)) {
                engine_->input().feedKey(arrows[i], true);
                keysToRelease_.push_back(arrows[i]);
            }
        for (const char* button : clicks) engine_->clickNextFrame(button);
    }
    recorder_.beforeFrame(*engine_, frameTime);
    if (engine_->sceneLoads() != ghostSceneLoads_) {
        ghostSceneLoads_ = engine_->sceneLoads();
        startGhost();
    }
    if (ghost_) {
        // Ahead of every step this frame can make, so the ghost's place is known when it is drawn.
        const auto ahead = static_cast<long long>(Clock::clampFrameTime(frameTime) / Clock::kPhysicsStep) + 2;
        ghost_->playTo(engine_->physicsSteps() - engine_->sceneStartStep() + ahead,
                       static_cast<int>(ahead) + 8);
    }
    ads_->advance(Clock::clampFrameTime(frameTime));
    if (notice_) notice_->advance(Clock::clampFrameTime(frameTime));
    engine_->frame(frameTime);
    ads_->settle();
    recorder_.afterFrame(*engine_);
    afterReplayFrame();
    if (running) ++replayFrame_;
    // Taps made for this frame (by the scenario or a test) end in the next one.
    touchEnds_ = std::move(newTaps_);
    newTaps_.clear();
    ++frame_;
    return true;
}

int Application::runHeadless() {
    long long limit = 600;
    if (options_.frames)
        limit = *options_.frames;
    else if (auto q = scenario_.quitFrame())
        limit = *q < std::numeric_limits<long long>::max() ? *q + 1 : *q;
    else if (options_.bot)
        limit = -1;  // the player decides when the run is over
    if (player_ && !options_.frames) limit = player_->record().frames + 1;
    while (limit < 0 || frame_ < limit) {
        if (!step(options_.frameTime)) break;
        if (player_ && replayVerdict_) break;
    }
    for (auto& hook : afterRun) hook(*this);
    if (options_.dump) printDump();
    if (player_) {
        if (!replayVerdict_) replayVerdict_ = "differs: the run stopped before its end";
        const std::string name = replay::looksLikeLink(options_.replayFile) ? "link" : options_.replayFile;
        if (!options_.replayQuiet)
            std::fprintf(options_.verify ? stdout : stderr, "replay %s: %s\n", name.c_str(),
                         replayVerdict_->c_str());
        if (options_.verify) return replayMatched_ ? 0 : 1;
    }
    return 0;
}

}  // namespace roket
