#pragma once

#include "elements/media/WebDocumentMediaNode.h"

// A sound played by the browser's audio element ("hta5"): the sound file is
// copied into the site; the canvas shows a player's control bar.
class WebDocumentNodeHTML5Audio
    : public ElementClass<WebDocumentNodeHTML5Audio, WebDocumentMediaNode, ElementType::HTML5Audio>
{
public:
    explicit WebDocumentNodeHTML5Audio(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebDocumentNodeHTML5Audio() override;

    // "SoundFileName", "Play", "Loop", "Controls", then the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;

    const kem::core::stringw& getFileName() const { return SoundFileName; }
    // The user chose another file: one attribute-snapshot undo record.
    void setFileName(const kem::core::stringw& path, UndoManager* undo);

protected:
    void writeTag(WebSitePublisher& publisher, bool indenting) override;
    void drawUnderBox(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;

private:
    kem::core::stringw SoundFileName;
    bool Play = false;
    bool Loop = false;
    bool Controls = true;
};
