#include "font_configuration.h"

#include <fontconfig/fontconfig.h>

FontConfigurationLoader::FontConfigurationLoader() : loading([] { FcInit(); }) {}

FontConfigurationLoader::~FontConfigurationLoader() {
    wait();
}

void FontConfigurationLoader::wait() {
    if (loading.joinable())
        loading.join();
}
