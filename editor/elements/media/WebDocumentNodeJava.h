#pragma once

#include "core/containers/kemArray.h"
#include "elements/media/WebDocumentMediaNode.h"

// One named value handed to a Java applet.
struct SAppletParameter
{
    kem::core::stringw name;
    kem::core::stringw value;
};

// A Java applet ("java"): its class or archive file is copied into the site
// and run by the browser's plug-in with the parameters given; the canvas
// shows the Java placeholder picture.
class WebDocumentNodeJava : public ElementClass<WebDocumentNodeJava, WebDocumentMediaNode, ElementType::Java>
{
public:
    explicit WebDocumentNodeJava(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebDocumentNodeJava() override;

    // "AppletFileName", "CodeBase", "NoJavaSupportText", then "Parameter<n>"
    // and "Value<n>" from 1 (in the property window one more, empty pair to
    // add a parameter with), then the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // The parameters are read afresh: pairs with both texts empty are left
    // out, and up to ten missing numbers in a row are skipped.
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;

    const kem::core::array<SAppletParameter>& getParameters() const { return Parameters; }

protected:
    void writeTag(WebSitePublisher& publisher, bool indenting) override;
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;

private:
    kem::core::stringw AppletFileName;
    kem::core::stringw CodeBase;
    kem::core::stringw NoJavaSupportText;
    kem::core::array<SAppletParameter> Parameters;
};
