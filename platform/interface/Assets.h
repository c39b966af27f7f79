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
};

}  // namespace roket
