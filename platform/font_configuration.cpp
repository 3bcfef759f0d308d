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
    if (FcConfigParseAndLoad(config, nullptr, FcTrue) && hasCacheFolder(config) &&
        FcConfigBuildFonts(config))
        return config;
    FcConfigDestroy(config);
    return nullptr;
}

// FcInit alone reads FC_DEBUG: a developer who sets it gets fontconfig's own loading and its
// report of it. Read here, before the thread starts, as the environment is not for threads.
FontConfigurationLoader::FontConfigurationLoader()
    : loading([ownLoading = std::getenv("FC_DEBUG") != nullptr] {
          if (FcConfig* config = ownLoading ? nullptr : loadSystemFontConfiguration()) {
              FcConfigSetCurrent(config);
              FcConfigDestroy(config);
          }
          FcInit();
      }) {}

FontConfigurationLoader::~FontConfigurationLoader() {
    wait();
}

void FontConfigurationLoader::wait() {
    if (loading.joinable())
        loading.join();
}
