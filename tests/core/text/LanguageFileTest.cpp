#include "core/text/LanguageFile.h"

#include "core/attributes/AttributeLabels.h"
#include "core/text/UiTexts.h"
#include "core/containers/kemArray.h"
#include "core/text/kemUtf.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace languagefiletest
{
namespace
{
using namespace kem::texts;
using filetest::TempFolder;

// Every text variable and the label map put back after each case: loading
// changes program-wide state.
class LanguageFile : public ::testing::Test
{
protected:
    LanguageFile() { registerTextTable(saved, keys, variables); }
    ~LanguageFile() override
    {
        for (kem::u32 i = 0; i < variables.size(); ++i)
            *variables[i] = saved[i];
        clearPropertyLabels();
    }

    void load(const std::string& xml, const char* code = "de")
    {
        filetest::writeText(folder.path(filetest::narrow(languageFileName(code))), xml);
        loadLanguageFile(folder.wide(), code);
    }

    static std::u16string text(const char16_t* t) { return t ? std::u16string(t) : u"(null)"; }

    TempFolder folder;
    kem::core::array<const char16_t*> saved;
    kem::core::array<const char*> keys;
    kem::core::array<const char16_t**> variables;
};

TEST_F(LanguageFile, ReplacesTextsByKeyTheLaterEntryWinning)
{
    load("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<anything lang=\"de\" name=\"German\" oname=\"Deutsch\">\n"
         "  <str name=\"sOK\">Gut</str>\n  <str name=\"sCancel\">Abbrechen &amp; zur\xC3\xBC"
         "ck &#38;</str>\n"
         "  <str name=\"sOK\">Jawohl</str>\n  <str name=\"sNoSuchKey\">x</str>\n  <str>y</str>\n"
         "  <str name=\"sYes\"><![CDATA[Ja]]></str>\n  <str name=\"sNo\"><b>fett</b>Nein</str>\n"
         "  <str name=\"sUntitledPage\">   </str>\n</anything>\n");
    EXPECT_EQ(text(sOK), u"Jawohl");
    EXPECT_EQ(text(sCancel), u"Abbrechen & zur\u00FCck &#38;");
    EXPECT_EQ(text(sYes), u"Yes"); // CDATA is no translation
    // The first text after the start tag, even inside a nested element;
    // the text after the nested element is not the translation.
    EXPECT_EQ(text(sNo), u"fett");
    EXPECT_EQ(text(sUntitledPage), u"   ");
}

TEST_F(LanguageFile, LabelsAttributesAndMapsLabelsBack)
{
    load("<l><str name=\"pScreenWidth\">Bildschirmbreite</str><str name=\"p\">leer</str>"
         "<str name=\"pAlpha\">Gleich</str><str name=\"pBeta\">Gleich</str></l>");
    EXPECT_EQ(text(translatePropertyLabel("ScreenWidth")), u"Bildschirmbreite");
    EXPECT_EQ(text(translatePropertyLabel("screenwidth")), u"(null)");
    EXPECT_EQ(text(translatePropertyLabel("")), u"(null)");
    EXPECT_STREQ(findAttributeForLabel(u"Bildschirmbreite"), "ScreenWidth");
    EXPECT_STREQ(findAttributeForLabel(u"Gleich"), "Alpha");
    EXPECT_EQ(findAttributeForLabel(u"leer"), nullptr);
    EXPECT_EQ(findAttributeForLabel(nullptr), nullptr);
}

TEST_F(LanguageFile, LoadsNothingForEnglishAMissingFileOrACodeThatIsNoLanguageTag)
{
    const std::string xml = "<l><str name=\"sOK\">Gut</str></l>";
    for (const char* code : {"en", "fr"})
    {
        filetest::writeText(folder.path("quillfold_language_en.xml"), xml);
        loadLanguageFile(folder.wide(), code);
        EXPECT_EQ(text(sOK), u"OK") << code;
    }
    loadLanguageFile(folder.wide(), nullptr);
    // A code from the settings must not lead the loader out of its folder.
    std::filesystem::create_directories(folder.path("language"));
    filetest::writeText(folder.path("quillfold_language_x.xml"), xml);
    loadLanguageFile(folder.wide("language"), "/../../quillfold_language_x");
    loadLanguageFile(folder.wide("language"), "../x");
    EXPECT_EQ(text(sOK), u"OK");
}

TEST_F(LanguageFile, NeverReplacesTheSettingsLocationOrTheProgramsAddresses)
{
    const std::u16string registry = sAppRegistryPath;
    const std::u16string website = sAppProductWebsiteURL;
    load("<l><str name=\"sAppRegistryPath\">Software\\Other</str>"
         "<str name=\"sAppProductWebsiteURL\">https://example.invalid/</str>"
         "<str name=\"sAppProductSupportWebsiteURL\">https://example.invalid/</str>"
         "<str name=\"sAppTitle\">Federkiel</str></l>");
    EXPECT_EQ(text(sAppRegistryPath), registry);
    EXPECT_EQ(text(sAppProductWebsiteURL), website);
    EXPECT_EQ(text(sAppProductSupportWebsiteURL), u"https://www.veltrane.com/quillfold/support");
    EXPECT_EQ(text(sAppTitle), u"Federkiel");
}

TEST_F(LanguageFile, ASelfClosingEntryLeavesItsTextAndTakesNoTextThatFollows)
{
    load("<l>\n    <str name=\"sOK\"/>\n    <str name=\"pWidth\"/>\n    <str name=\"sYes\">Ja</str>\n</l>");
    EXPECT_EQ(text(sOK), u"OK");
    EXPECT_EQ(translatePropertyLabel("Width"), nullptr);
    EXPECT_EQ(text(sYes), u"Ja");
}

// A translation brings its own shortcut, or none; the toolkit reads a
// shortcut only with its English modifier names ("Strg+X" would bind a plain
// X), and a plain letter takes its key from typing, so such a shortcut gives
// way to the built-in one.
TEST_F(LanguageFile, AMenuTextBringsItsOwnShortcutWhereTheToolkitCanReadIt)
{
    load("<l><str name=\"sMenuEditCut\">Ausschneiden\tStrg+X</str><str name=\"sMenuFileNew\">Neu</str>"
         "<str name=\"sMenuFileOpen\">\u00d6ffnen\tctrl+shift+O</str><str name=\"sMenuEditUndo\">R\u00fcckg\u00e4ngig\tF2</str>"
         "<str name=\"sMenuEditRedo\">Wiederholen\tAlt-Umschalt-Y</str><str name=\"sMenuFileQuit\">Ende\tStrg+Q</str>"
         "<str name=\"sMenuFileSave\">Speichern\tS</str><str name=\"sOK\">Gut\tX</str></l>");
    EXPECT_EQ(text(sMenuEditCut), u"Ausschneiden\tCtrl+X");
    EXPECT_EQ(text(sMenuFileNew), u"Neu");
    EXPECT_EQ(text(sMenuFileOpen), u"\u00d6ffnen\tctrl+shift+O");
    EXPECT_EQ(text(sMenuEditUndo), u"R\u00fcckg\u00e4ngig\tF2");
    EXPECT_EQ(text(sMenuEditRedo), u"Wiederholen\tCtrl+Y");
    // No built-in shortcut to fall back on: no shortcut rather than a plain Q.
    EXPECT_EQ(text(sMenuFileQuit), u"Ende");
    // A plain letter would be taken from typing too.
    EXPECT_EQ(text(sMenuFileSave), u"Speichern\tCtrl+S");
    EXPECT_EQ(text(sOK), u"Gut");
}

// Every translatable text of the table can be replaced by a language file and
// reads back exactly as written, whatever characters its default holds.
TEST_F(LanguageFile, EveryTranslatableTextRoundTripsThroughALanguageFile)
{
    std::string xml = "<l>";
    std::vector<std::pair<const char16_t**, std::u16string>> expected;
    for (kem::u32 i = 0; i < keys.size(); ++i)
    {
        if (!isTranslatableTextKey(keys[i]))
            continue;
        const std::u16string translated = u"\u00fc " + std::u16string(saved[i]);
        std::string escaped;
        for (const char c : std::string(kem::core::wideToUtf8(kem::core::stringw(translated.c_str())).c_str()))
        {
            if (c == '&')
                escaped += "&amp;";
            else if (c == '<')
                escaped += "&lt;";
            else if (c == '>')
                escaped += "&gt;";
            else
                escaped += c;
        }
        xml += std::string("<str name=\"") + keys[i] + "\">" + escaped + "</str>";
        expected.emplace_back(variables[i], translated);
    }
    load(xml + "</l>");
    ASSERT_FALSE(expected.empty());
    for (const auto& [variable, text] : expected)
        EXPECT_EQ(std::u16string(*variable), text);
}
} // namespace

} // namespace languagefiletest
