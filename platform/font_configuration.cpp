/*
 * Builds a fontconfig configuration step by step and gives it out only when complete; a failure
 * after creation destroys it and returns null.
 */
#include "font_configuration.h"

#include <cstdlib>

namespace {

bool hasCacheFolder(FcConfig* config) {
    FcStrList* folders = FcConfigGetCacheDirs(config);
    if (folders == nullptr)
        return false;
    const bool found = FcStrListNext(folders) != nullptr;
    FcStrListDone(folders);
    return found;
}

} // namespace

FcConfig* loadSystemFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr)
        return nullptr;
    // The order matters: the font scan, which uses the cache folders, runs last and is skipped
    // when an earlier check fails.
    if (FcConfigParseAndLoad(config, nullptr, FcTrue) && hasCacheFolder(config) &&
        FcConfigBuildFonts(config))
        return config;
    FcConfigDestroy(config);
    return nullptr;
}
