#pragma once

#include "core/IReferenceCounted.h"
#include "elements/support/ScaledPictureCopy.h"
#include "elements/media/WebDocumentMediaNode.h"

// A video played by the browser's video element ("htv5"): the video file
// and the poster picture are copied into the site. The canvas shows the
// poster stretched over the box or, without one, the video placeholder
// picture with the file's name, and a control bar when the controls are on.
class WebDocumentNodeHTML5Video
    : public ElementClass<WebDocumentNodeHTML5Video, WebDocumentMediaNode, ElementType::HTML5Video>
{
public:
    explicit WebDocumentNodeHTML5Video(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebDocumentNodeHTML5Video() override;

    // "VideoFilename", "Play", "Loop", "Controller", "PosterImage", then the
    // base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // A PosterImage other than the current one loads its picture from the
    // application renderer; one that does not load keeps its text only.
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void collectEmbeddedFiles(WebSerializer& serializer, kem::s32 optionFlags) override;
    // The poster's size, or 400 x 230 without one.
    bool getNaturalSize(kem::f32& width, kem::f32& height) const override;

    const kem::core::stringw& getFileName() const { return VideoFilename; }
    // The user chose or dropped another file: one attribute-snapshot undo
    // record.
    void setFileName(const kem::core::stringw& path, UndoManager* undo);
    // Holds picture (null drops the held one); a picture takes its file name
    // into PosterImage.
    void setPosterImage(kem::render::WebImage* picture);
    // Not counted; null without a loaded poster.
    kem::render::WebImage* getPosterImage() const { return Poster.get(); }

protected:
    void writeTag(WebSitePublisher& publisher, bool indenting) override;
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;

private:
    kem::core::stringw VideoFilename;
    bool Play = false;
    bool Loop = false;
    bool Controller = true;
    kem::core::stringw PosterImage;
    kem::RefPtr<kem::render::WebImage> Poster;
    ScaledPictureCopy ScaledPoster;
};
