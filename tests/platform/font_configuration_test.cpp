#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <platform/font_configuration.h>
#include <string>
#include <support/environment_variable.h>

namespace {

using Configuration = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;

// The fields that decide which face draws a text and how Qt renders it.
std::string described(FcPattern* pattern) {
    FcChar8* text = FcPatternFormat(
        pattern, reinterpret_cast<const FcChar8*>(
                     "%{family}|%{style}|%{file}|%{index}|%{pixelsize}|%{antialias}|%{hinting}|"
                     "%{hintstyle}|%{autohint}|%{rgba}|%{lcdfilter}|%{embeddedbitmap}|"
                     "%{embolden}|%{matrix}"));
    std::string result(reinterpret_cast<const char*>(text));
    FcStrFree(text);
    return result;
}

// A text in the named face at the windows' size: what it asks for, and what it gets.
std::string chosen(FcConfig* config, const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, 11);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string asked = described(pattern) + " -> " + (match ? described(match) : "nothing");
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return asked;
}

std::string listed(FcConfig* config) {
    FcPattern* any = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, nullptr);
    FcFontSet* fonts = FcFontList(config, any, fields);
    std::string list;
    for (int i = 0; fonts && i < fonts->nfont; ++i)
        list += described(fonts->fonts[i]) + "\n";
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(any);
    return list;
}

} // namespace

// The same fonts, and every rule that decides a text's face and rendering, as fontconfig's own
// loading gives.
TEST(FontConfigurationTest, ChoosesAsFontconfigsOwnLoading) {
    const Configuration ours(loadSystemFontConfiguration(), FcConfigDestroy);
    const Configuration own(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    ASSERT_TRUE(ours && own);
    EXPECT_EQ(listed(ours.get()), listed(own.get()));
    EXPECT_NE(listed(ours.get()), "");
    for (const char* name :
         {"sans-serif", "serif", "monospace", "DejaVu Sans:bold", "PT Sans", "no such face"})
        EXPECT_EQ(chosen(ours.get(), name), chosen(own.get(), name)) << name;
}

// Where something is missing, fontconfig's own loading and its fallbacks take over.
TEST(FontConfigurationTest, LeavesAnIncompleteConfigurationToFontconfig) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray withoutCache = folder.filePath(QStringLiteral("fonts.conf")).toUtf8();
    QFile file(QString::fromUtf8(withoutCache));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts</dir></fontconfig>\n");
    file.close();
    for (const QByteArray& path :
         {withoutCache, folder.filePath(QStringLiteral("none.conf")).toUtf8()}) {
        const ScopedEnvironmentVariable chosenFile("FONTCONFIG_FILE", path);
        EXPECT_EQ(loadSystemFontConfiguration(), nullptr) << path.constData();
    }
}
