// Script operations declared once: buttons, animation events and a scenario's `call` reach a
// class through its list, and a control or an animation event bound to a name the list lacks
// stops the scene's build.
#include <gtest/gtest.h>

#include <string>

#include "content/Interface.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

using namespace roket;

namespace {

// Checks that operations listed by name are reached by direct invoke, a button, the engine's call
// and an animation event, and that unknown names are refused. The script keeps one counter, so
// each operation leaves a different, traceable value. An unknown name gives false when it is
// called, but throws UnknownOperation when a scene is built with it. The fixture builds a scene
// with one button bound to a chosen name.
class Sayac : public Script {
public:
    const char* className() const override { return "Sayac"; }
    const OperationTable* operations() const override {
        // Built on the first call and shared by all instances, so the returned pointer stays
        // valid; the object to act on is passed in at each call.
        static const Operations<Sayac> ops = [] {
            Operations<Sayac> o{{"Arttir", &Sayac::Arttir}, {"Sifirla", &Sayac::Sifirla}};
            o.add("IkiArttir", [](Sayac& s) { s.n += 2; });
            return o;
        }();
        return &ops;
    }
    void Arttir() { ++n; }
    void Sifirla() { n = 0; }
    int n = 0;
};

struct OperationsFixture : ::testing::Test {
    Log log;
    Store store;
    Engine engine{store, log};
    Sayac* sayac = nullptr;
    Button* button = nullptr;
    // The binding happens inside the builder, so an unknown name throws out of loadSceneNow and
    // therefore out of this method.
    void build(const std::string& operation) {
        // The name is captured by value because the engine keeps the builder beyond this
        // statement.
        engine.registerScene(0, "Test", [this, operation](Scene& s) {
            SceneObject& canvas = makeCanvas(s, "Canvas", 0);
            sayac = &s.create("sayac").add<Sayac>();
            button = &makeButton(s, &canvas, "Buton", "+", "", {0.5f, 0.5f}, {0, 0}, {100, 100});
            // The qualified name keeps argument-dependent lookup on the std::string from bringing
            // in std::bind.
            roket::bind(*button, *sayac, operation);
        });
        engine.loadSceneNow(0);
    }
};

TEST_F(OperationsFixture, EachDeclaredNameRunsItsOperationAndNoOther) {
    build("Arttir");
    Sayac& s = *sayac;
    struct Case {
        const char* name;
        bool known;
        int after;
    };
    // The rows share one object, so `after` is a running total and their order matters: 0 + 1 = 1,
    // then + 2 = 3, three misses leave 3, and the reset gives 0. Names must match exactly,
    // including case and trailing blanks.
    const Case cases[] = {{"Arttir", true, 1},   {"IkiArttir", true, 3}, {"arttir", false, 3},
                          {"Arttir ", false, 3}, {"", false, 3},         {"Sifirla", true, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.hasOperation(c.name), c.known) << c.name;
        EXPECT_EQ(s.invoke(c.name), c.known) << c.name;
        EXPECT_EQ(s.n, c.after) << c.name;
    }
    // Names come in the order they were added; sorted, IkiArttir would stand before Sifirla.
    EXPECT_EQ(s.operations()->names(), (std::vector<std::string>{"Arttir", "Sifirla", "IkiArttir"}));
}

TEST_F(OperationsFixture, AButtonCallsTheOperationItIsBoundTo) {
    build("IkiArttir");
    EXPECT_EQ(button->binding, "Sayac.IkiArttir");
    button->onClick();
    EXPECT_EQ(sayac->n, 2);
    EXPECT_TRUE(engine.callOperation("Sayac", "Arttir"));  // a scenario's `call`
    EXPECT_EQ(sayac->n, 3);
    // The miss is reported by the return value and leaves the counter at 3.
    EXPECT_FALSE(engine.callOperation("Sayac", "Artir"));
    EXPECT_EQ(sayac->n, 3);
}

TEST_F(OperationsFixture, AMisspeltOperationStopsTheSceneBuildNamingTheClassAndTheOperation) {
    try {
        build("Artir");
        // Reached only if the build did not throw.
        FAIL() << "the scene was built with a button bound to nothing";
    } catch (const UnknownOperation& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Sayac"), std::string::npos) << what;
        EXPECT_NE(what.find("\"Artir\""), std::string::npos) << what;
    }
}

// An animation event reaches the scripts on its animator's object; one that names no operation of
// theirs stops the scene's build with the object, the clip and the event, as a button does.
TEST(Operations, AnAnimationEventThatNoScriptHearsStopsTheSceneBuild) {
    struct Case {
        const char* event;
        bool builds;
    };
    const Case cases[] = {{"Arttir", true}, {"Artir", false}, {"arttir", false}};
    for (const Case& c : cases) {
        Log log;
        Store store;
        Engine engine{store, log};
        engine.registerScene(0, "Test", [&](Scene& s) {
            SceneObject& o = s.create("Sayac");
            o.add<Sayac>();
            auto& a = o.add<Animator>();
            // This clip's event is valid in every case, so a bad name is found only if the check
            // goes on to the second clip.
            a.addClip({"Say", "", 0.5f, false, 0.1f, false, {}, {{0.05f, "Arttir"}}});
            a.addClip({"Acil", "Ac", 0.5f, false, 0.1f, false, {}, {{0.05f, c.event}}});
            // Comes last because the script and both clips must be in place before the events are
            // checked against them.
            requireAnimationEvents(s);
        });
        try {
            engine.loadSceneNow(0);
            // Which branch runs is the result: getting here means the scene was built, the catch
            // below means it was refused.
            EXPECT_TRUE(c.builds) << c.event << ": the scene was built with an event that calls nothing";
        } catch (const UnknownOperation& e) {
            EXPECT_FALSE(c.builds) << c.event << ": " << e.what();
            const std::string what = e.what();
            for (const std::string& part :
                 {std::string("\"") + c.event + "\"", std::string("\"Acil\""), std::string("\"Sayac\"")})
                EXPECT_NE(what.find(part), std::string::npos) << what;
        }
    }
}

TEST(Operations, AScriptWithoutAListAnswersNothing) {
    // Leaves operations() as the base class has it, so both calls must cope without a list; no
    // engine or scene is needed.
    struct Bos : Script {
        const char* className() const override { return "Bos"; }
    } bos;
    EXPECT_FALSE(bos.hasOperation("Arttir"));
    EXPECT_FALSE(bos.invoke("Arttir"));
}

}  // namespace
