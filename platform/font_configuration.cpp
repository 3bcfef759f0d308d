#include "font_configuration.h"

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

FontConfigurationLoader::FontConfigurationLoader()
    : loading([] {
          if (FcConfig* config = loadSystemFontConfiguration()) {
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
