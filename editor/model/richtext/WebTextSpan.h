#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "model/richtext/MeasuredRunText.h"
#include "model/tree/ElementClass.h"
#include "model/tree/WebHierarchicalElement.h"
#include "render/TextStyle.h"

#include <memory>

class WebBulletListData;
namespace kem::render
{
class WebRenderer;
}

// Where a linked run stands among the runs of its link that follow one
// another in the text: one <a> holds them all, opened before the first and
// closed after the last. A link of one run is both.
struct SLinkRuns
{
    bool first = true;
    bool last = true;
};

// One run of rich text ("span"): characters in one TextStyle. It lives only
// under a rich text element and may own one hyperlink record ("hype"), which
// makes the whole run a link, and one bullet data record ("bldt"), which makes
// it part of a list item.
class WebTextSpan : public ElementClass<WebTextSpan, WebHierarchicalElement, ElementType::TextSpan>
{
public:
    explicit WebTextSpan(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebTextSpan() override;

    // The run as HTML (writeSpanHTML with a tag).
    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // The style under the prefix "fnt_", then "text", then the base keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // Text and style, without children (the link and list data come with the
    // subtree copy).
    WebHierarchicalElement* clone() override;
    // A run with text counts its own style's family ("" for the default).
    bool getUsedFontFamily(kem::core::stringw& family) const override;

    const kem::core::stringw& getText() const { return Text; }
    // Records a string change in undo (may be null), then assigns.
    void setText(const kem::core::stringw& text, UndoManager* undo);
    void setTextNoUndo(const kem::core::stringw& text) { Text = text; }
    // The field the undo records of the text point into.
    kem::core::stringw* getTextField() { return &Text; }

    // The own style, or with effective set the style linked text shows: the
    // colour and flags of the link's style, or of the page's links. The
    // effective copy lives until the next call.
    const kem::render::TextStyle& getTextStyle(bool effective);
    const kem::render::TextStyle& getOwnTextStyle() const { return Style; }
    // The style linked text shows, made anew: the writers of the published
    // page read a run that other threads may be writing at the same time,
    // and must not touch the copy getTextStyle keeps.
    kem::render::TextStyle getEffectiveTextStyle() const;
    // Nothing when the look is the same (sameLook); else one attribute
    // snapshot record.
    void setTextStyle(const kem::render::TextStyle& style, UndoManager* undo);

    // The run's HTML into the publisher (out stays empty: everything is
    // written). noTag writes the bare escaped text (headings' plain runs).
    // Nothing when write is false.
    void writeSpanHTML(kem::core::stringw& out, bool write, WebSitePublisher* publisher, bool noTag,
                       SLinkRuns linkRuns = SLinkRuns());

    // Typed access to the special children; null when absent.
    WebBulletListData* getListData() const;
    // The list item the run belongs to; -1 outside lists.
    kem::s32 getListItemId() const;

    // The measurements of the last layout (see WebDocumentTextNode::layoutText):
    // taken again only when the text or the measured style changed.
    struct SMeasurement
    {
        // The text and its advances; a new one for each measurement, null
        // before the first.
        kem::RefPtr<MeasuredRunText> units;
        kem::render::TextStyle style;
        // At fractions of a pixel, as the advances.
        kem::f32 width = 0.0f;
        kem::s32 height = 0;
        // Metrics differ between renderers: measured by the one with this
        // measuring serial (0: none).
        kem::u64 rendererSerial = 0;
        bool valid = false;

        // Whether this is a measurement of text in style by renderer: then
        // measuring again would give the same.
        bool isOf(const kem::core::stringw& text, const kem::render::TextStyle& style,
                  const kem::render::WebRenderer* by) const;
    };
    // Made by the first layout: a project opens with tens of thousands of
    // runs that no layout has seen yet, and their memory is most of what
    // opening it costs.
    SMeasurement& getMeasurement();

private:
    kem::core::stringw Text;
    kem::render::TextStyle Style;
    // What layout and drawing keep of the run between calls, made when first
    // needed.
    struct SShownState
    {
        kem::render::TextStyle effectiveStyle;
        SMeasurement measured;
    };
    SShownState& shownState();
    std::unique_ptr<SShownState> Shown;
};

// Whether a character may stand in a run's text: every one but the control
// characters (U+0000-U+001F, U+007F-U+009F) other than tab and line feed, which have no glyph on the canvas
// and no place in HTML. Text is held to it wherever it comes in (typing,
// paste, the property window, files).
bool isRunTextCharacter(char16_t ch);
// The text without the characters a run does not take (taken over, and
// handed back as it is when it holds none).
kem::core::stringw withoutControlCharacters(kem::core::stringw text);

// Equal look of two styles: flags, size, colour, family, shadow colour and
// shadow data equal, line height within 1e-6.
bool sameLook(const kem::render::TextStyle& a, const kem::render::TextStyle& b);

// The child as a run, or null.
WebTextSpan* asTextSpan(WebHierarchicalElement* child);
const WebTextSpan* asTextSpan(const WebHierarchicalElement* child);
