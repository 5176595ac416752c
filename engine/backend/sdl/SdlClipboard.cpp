/*
 * Copies text to and from the system clipboard through SDL, answering false or an empty string
 * while SDL's video is not up.
 */
#include "engine/backend/sdl/SdlClipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool SdlClipboard::setText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log("SdlClipboard: nothing copied: %s", SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlClipboard::getText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return {};
    }
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    // SDL allocates the text it returns, so it is copied first and then freed with SDL's own
    // function.
    SDL_free(text);
    return copy;
}

}  // namespace engine
