/*
 * Returns the language of the first locale SDL prefers, or an empty string without one.
 */
#include <SDL.h>

#include <string>

#include "app/WindowLoop.h"

namespace roket {

std::string preferredLanguageCode() {
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) code = locales[0].language;
        SDL_free(locales);
    }
    return code;
}

}  // namespace roket
