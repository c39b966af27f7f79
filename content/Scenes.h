#pragma once
// The game's scenes by build index, and the values every scene shares.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/ClassWide.h"

namespace roket {

class Engine;
class Scene;

constexpr int kGirisBuildIndex = 0;
constexpr int kOyunBuildIndex = 1;

// What the player chose among the scenes' variants (the command line or the settings file).
struct ContentChoices {
    bool earlierCourse = false;  // "--course earlier": the earlier controller and its opening rockets
};

// Registers "Giris" (0) and "Oyun" (1) with the engine: the one table from build index to builder.
void registerScenes(Engine& engine, ContentChoices choices = {});

void buildGirisScene(Scene& scene);
void buildOyunScene(Scene& scene, const ContentChoices& choices = {});

// Every script class's list of class-wide values, in the state dump's order. A class with
// class-wide values is listed here, and so is reset and dumped with the rest.
const std::vector<const ClassWideList*>& classWideLists();

// Every class-wide value of the game, keyed "Class.field", for the state dump. A handle to a scene
// object reads as the object's name, or monostate when it holds nothing.
std::vector<std::pair<std::string, ClassWideValue>> classWideValues();

// Every class-wide value of the game as it is now; calling the result puts them all back.
std::function<void()> keepClassWideValues();

// Puts every class-wide value of the game back to its value at launch (a fresh launch in tests).
void resetClassWideValues();

}  // namespace roket
