/*
 * Both openers put a link through the same scheme test, so a recording run refuses the same links
 * as a real one.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace nock {

bool isOpenableUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    // Taking unsigned char matters: tolower is undefined for negative values.
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.starts_with("http://") || head.starts_with("https://") || head.starts_with("mailto:");
}

bool SdlUrlOpener::open(const std::string& url) {
    if (!isOpenableUrl(url)) {
        logLine("UrlOpener: refused a link that is not http, https or mailto: " + url);
        return false;
    }
    // Zero means success here.
    if (SDL_OpenURL(url.c_str()) != 0) {
        logLine(std::string("UrlOpener: cannot open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool RecordingUrlOpener::open(const std::string& url) {
    if (!isOpenableUrl(url)) {
        refused_.push_back(url);
        return false;
    }
    opened_.push_back(url);
    return true;
}

}  // namespace nock
