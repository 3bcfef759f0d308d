#pragma once

#include <fontconfig/fontconfig.h>

// The system's font configuration as FcInit loads it, fonts and rules alike, less one part:
// FcInit also parses every rule file that is available but not in use, for the descriptions
// that only a configuration lister shows, and that is two fifths of its work. Null where the
// system's configuration is incomplete (no file, no cache folder): FcInit and its fallbacks
// decide then. The caller owns the result.
FcConfig* loadSystemFontConfiguration();
