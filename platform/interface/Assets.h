#pragma once
// Where the game's art, fonts and sounds live, and how an asset name becomes a file path.
//
// Names are relative and slash-separated ("characters/K1", "sounds/music"); the extension is
// added by the loader. The folder is the first of: $ROKET_ASSETS, "assets" beside the
// executable, "assets" one level above it, the source tree's "assets".
#include <string>

namespace roket {

class Assets {
public:
    // Finds the folder once; empty when none of the candidates exists.
    static const std::string& folder();
    // True for names made of letters, digits, '_', '-', '.' and '/', without ".." or a leading '/':
    // an asset name never reaches outside the assets folder.
    static bool validName(const std::string& name);
    // The file for `name` + `extension` ("characters/K1", ".svg"), empty when it does not exist.
    static std::string path(const std::string& name, const char* extension);

    // Files that come after the start: a page draws its menu from a first package and fetches the
    // rest (the sounds, a run's art) after its first frame. While they are on their way a file not
    // found may only be late: it is neither reported nor remembered as missing, a sound asked for
    // is skipped quietly and a scene load waits. Never set natively, where every file is there.
    static bool arriving();
    static void setArriving(bool arriving);
};

}  // namespace roket
