/*
 * Tests an element that draws a list of filled polygons, whose points are fractions of its box.
 * The MultiPoly fixture puts one such shape on a page; the tests set polygons, then save and
 * reload them or lay the page out and draw it. Points reach pixels in two steps: layOut turns
 * fractions into placed positions, and drawn paints them, so a change of polygons or size needs a
 * layOut before the result is looked at. Damaged input is fed in both as single attributes and as
 * a whole project file.
 */
#include "elements/shapes/WebDocumentMultiPolyNode.h"

#include "core/attributes/IAttributes.h"
#include "elements/ElementTestSupport.h"
#include "model/ProjectFileTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/tree/UndoManager.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace webdocumentmultipolynodetest
{
using kem::s32;
using kem::u32;
using kem::core::position2df;
using kem::io::IAttributes;
using wxtest::toolkitRenderer;

namespace
{
using Polygon = WebDocumentMultiPolyNode::SPolyData;

// Covers the middle half of the box in both directions. The first x, 0.25f, is also the byte
// pattern that the damaged-file test searches for and replaces.
Polygon square(u32 fill)
{
    Polygon polygon;
    polygon.fillColor = fill;
    polygon.borderWidth = 0;
    polygon.points = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    return polygon;
}

// Little-endian 32-bit floats, x then y per point.
std::vector<unsigned char> pointBytes(s32 points)
{
    // The values run through 0, 0.125 up to 0.875 and repeat; they are exact in binary and stay
    // within the box. Shifting the bits out makes the byte order the same on any host. Three
    // points give 24 bytes.
    std::vector<unsigned char> bytes;
    for (s32 i = 0; i < points * 2; ++i)
    {
        const float value = 0.125f * static_cast<float>(i % 8);
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<unsigned char>(bits >> (8 * b)));
    }
    return bytes;
}

// Holds a page with one shape at (60, 40), sized 200 x 100; the expected coordinates in the tests
// follow from this box. The member order matters: shape refers to an element that site creates, so
// site has to be declared first.
class MultiPoly : public ::testing::Test
{
protected:
    MultiPoly()
    {
        shape.setPosition(60, 40, nullptr);
        shape.setSize(200, 100, nullptr);
    }
    // Runs before the members are destroyed, so the undo manager goes while the site still exists.
    ~MultiPoly() override { UndoManager::destroyInstance(); }

    void layOut()
    {
        kem::render::WebRendererWxWidgets& renderer = toolkitRenderer();
        // Has to be a named variable: a temporary would end the rendering before relayout runs.
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 800, 600);
        site.page->relayout(&renderer, true);
    }

    wxImage drawn()
    {
        kem::render::WebRendererWxWidgets& renderer = toolkitRenderer();
        rendertest::Canvas canvas(400, 300);
        {
            // The inner block ends the rendering before finish() takes the image from the canvas.
            auto target = kem::render::ScopedRenderBegin::onDC(&renderer, canvas.context(), 1.0f, 400, 300, false);
            SDrawOptions options;
            shape.draw(&renderer, options);
        }
        return canvas.finish();
    }

    // Saves the shape as a project file does. The options decide this: with null in their place
    // the polygons are left out, as the undo test shows.
    kem::RefPtr<IAttributes> fileForm()
    {
        auto out = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        shape.serializeAttributes(out.get(), &file);
        return out;
    }

    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    elementtest::SitePage site;
    WebDocumentMultiPolyNode& shape = site.add<WebDocumentMultiPolyNode>(ElementType::MultiPoly);
};
} // namespace

TEST_F(MultiPoly, PointsAreSavedAsEightBytesEach)
{
    std::vector<Polygon> polygons(4, square(0xff102030));
    shape.setPolygons(polygons);
    kem::RefPtr<IAttributes> saved = fileForm();
    EXPECT_EQ(saved->getInt("PolygonCount"), 4);
    EXPECT_EQ(saved->getInt("p3_polycount"), 4);
    // Four points of 8 bytes are 32 bytes, and the string form holds two characters for a byte.
    EXPECT_EQ(saved->getString("p3_polys").size(), 2u * 32u);
    unsigned char bytes[8] = {};
    saved->getBinary("p3_polys", bytes, 8);
    // 0.25f, little-endian.
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4), (std::vector<unsigned char>{0, 0, 0x80, 0x3e}));
}

TEST_F(MultiPoly, MalformedPolygonDataIsRefused)
{
    // pointBytesThere counts points, not bytes: "points beyond the data" claims 4 points, 32
    // bytes, but supplies 2, 16 bytes. The huge point count times 8 no longer fits in 32 bits. A
    // point count of 0 is valid and yields one empty polygon.
    struct SCase
    {
        const char* name;
        s32 polygonCount;
        s32 pointCount;
        s32 pointBytesThere;
        std::size_t polygonsRead;
        bool refused;
    } cases[] = {
        {"sound", 1, 3, 3, 1, false},
        {"points beyond the data", 1, 4, 2, 0, true},
        {"negative point count", 1, -3, 0, 0, true},
        {"no points at all", 1, 0, 0, 1, false},
        {"huge point count", 1, 0x7fffffff, 3, 0, true},
        {"huge polygon count", 0x7fffffff, 3, 3, 0, true},
        {"negative polygon count", -4, 3, 3, 0, true},
    };
    for (const SCase& c : cases)
    {
        auto in = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        in->addInt("PolygonCount", c.polygonCount);
        in->addColor("p0_clrfill", 0xff00ff00);
        in->addInt("p0_polycount", c.pointCount);
        if (c.pointBytesThere > 0)
        {
            const std::vector<unsigned char> bytes = pointBytes(c.pointBytesThere);
            in->addBinary("p0_polys", bytes.data(), static_cast<s32>(bytes.size()));
        }
        // Reading notes a refusal in refusedValue even through const options, so a fresh object
        // keeps one case's result out of the next.
        const SAttributeOptions options{SAttributeOptions::EAOF_PROJECT_FILE};
        // The same shape serves all cases, so a refused read also has to remove the polygon that
        // the "sound" case left behind.
        shape.deserializeAttributes(in.get(), &options);
        EXPECT_EQ(shape.getPolygons().size(), c.polygonsRead) << c.name;
        EXPECT_EQ(options.refusedValue, c.refused) << c.name;
    }
}

// Keys missing from a file read as 0, so a polygon whose keys are all
// missing is an empty polygon, not a lost one: the count says how many.
TEST_F(MultiPoly, PolygonsWithoutKeysCountAsEmptyOnes)
{
    auto in = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    in->addInt("PolygonCount", 4);
    in->addInt("p3_polycount", 3);
    const std::vector<unsigned char> bytes = pointBytes(3);
    in->addBinary("p3_polys", bytes.data(), static_cast<s32>(bytes.size()));
    shape.deserializeAttributes(in.get(), &file);
    kem::RefPtr<IAttributes> saved = fileForm();
    EXPECT_EQ(saved->getInt("PolygonCount"), 4);
    EXPECT_EQ(saved->getInt("p0_polycount"), 0);
    EXPECT_EQ(saved->getInt("p3_polycount"), 3);
}

// A point that is no finite number, or one far beyond any page, would reach
// the drawing as an integer it cannot be: the file is damaged, and its
// polygon is left out.
TEST_F(MultiPoly, PointsThatAreNoNumbersReadBackAsADamagedFile)
{
    // The strings are the floats' bytes in file order, as hexadecimal text: 101 is 0x42ca0000 and
    // so reads 0000ca42. They are as long as the text they replace.
    struct SCase
    {
        const char* name;
        const char16_t* bits;
    } cases[] = {{"NaN", u"0000c07f"},  {"infinity", u"0000807f"}, {"minus infinity", u"000080ff"},
                 {"1e30", u"caf24971"}, {"-1e30", u"caf249f1"},    {"101 box widths", u"0000ca42"}};
    // Two polygons, so that the blue one surviving shows that only the damaged one is dropped.
    shape.setPolygons({square(0xffff0000), square(0xff0000ff)});
    // Hides the fixture's options of the same name for the rest of this test.
    auto file = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
    ASSERT_TRUE(site.site->save(file.get(), 0));
    const projectfile::Bytes saved = projectfile::bytesOf(*file);
    for (const SCase& c : cases)
    {
        // The first point of the first polygon: 0.25f.
        const projectfile::Bytes bytes = projectfile::withTextReplaced(saved, u"0000803e", c.bits);
        ASSERT_FALSE(bytes.empty()) << c.name;
        ProjectFile::ELoadResult result{};
        kem::RefPtr<WebDocument> loaded = projectfile::loadDocument(bytes, &result);
        // Damage does not make loading fail: the result is still ELR_LOADED, and the damage is
        // reported separately.
        ASSERT_EQ(result, ProjectFile::ELR_LOADED) << c.name;
        EXPECT_TRUE(loaded->wasLastLoadDamaged()) << c.name;
        auto* read = static_cast<WebDocumentMultiPolyNode*>(loaded->findFirstOfType(ElementType::MultiPoly, true));
        ASSERT_NE(read, nullptr) << c.name;
        ASSERT_EQ(read->getPolygons().size(), 1u) << c.name;
        EXPECT_EQ(read->getPolygons()[0].fillColor, 0xff0000ffu) << c.name;
    }
}

TEST_F(MultiPoly, UndoSnapshotsLeaveThePolygonsAndCopiesKeepThem)
{
    shape.setPolygons({square(0xffff0000), square(0xff0000ff)});
    auto snapshot = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    shape.serializeAttributes(snapshot.get(), nullptr);
    EXPECT_FALSE(snapshot->existsAttribute("PolygonCount"));
    shape.setPolygons({square(0xff00ff00)});
    // Restoring a snapshot without polygons must leave the current list alone: the one green
    // square stays, and the two older ones do not return.
    shape.deserializeAttributes(snapshot.get(), nullptr);
    ASSERT_EQ(shape.getPolygons().size(), 1u);

    kem::RefPtr<WebHierarchicalElement> copy = kem::RefPtr<WebHierarchicalElement>::adopt(shape.clone());
    auto& copied = static_cast<WebDocumentMultiPolyNode&>(*copy);
    ASSERT_EQ(copied.getPolygons().size(), 1u);
    EXPECT_EQ(copied.getPolygons()[0].fillColor, 0xff00ff00u);
    // Emptying the original shows that the copy has a list of its own.
    shape.setPolygons({});
    EXPECT_EQ(copied.getPolygons().size(), 1u);
}

TEST_F(MultiPoly, PolygonsStretchWithTheBox)
{
    Polygon middle;
    middle.points = {{0.5f, 0.5f}, {1.0f, 1.0f}};
    shape.setPolygons({middle});
    layOut();
    const auto& placed = shape.getPolygons()[0].placed;
    ASSERT_EQ(placed.size(), 2u);
    // 60 + 0.5 * 200 = 160 and 40 + 0.5 * 100 = 90; the second point is the box's lower right
    // corner. At 400 x 300 the first becomes 60 + 200 and 40 + 150.
    EXPECT_TRUE(placed[0].equals(position2df(160, 90)));
    EXPECT_TRUE(placed[1].equals(position2df(260, 140)));
    shape.setSize(400, 300, nullptr);
    layOut();
    EXPECT_TRUE(shape.getPolygons()[0].placed[0].equals(position2df(260, 190)));
}

TEST_F(MultiPoly, DrawsItsPolygonsInsteadOfTheBox)
{
    // Without polygons and text nothing shows, not even a shadow.
    layOut();
    EXPECT_EQ(rendertest::countInked(drawn(), 0, 0, 400, 300), 0);

    shape.setPolygons({square(0xffff0000)});
    layOut();
    wxImage image = drawn();
    // The square covers x 110 to 210 and y 65 to 115, so this is its centre.
    EXPECT_TRUE(rendertest::isNear(image, 160, 90, 0xffff0000));
    // The box's corner stays empty: the shape's own picture is not drawn.
    EXPECT_EQ(rendertest::countInked(image, 60, 40, 100, 60), 0);

    // With the user colours: the fixed gradient, top to bottom here.
    Polygon vertical = square(0xffff0000);
    vertical.verticalGradient = true;
    shape.setPolygons({vertical});
    shape.setUseUserColors(true);
    layOut();
    image = drawn();
    // One pixel inside the top and bottom edges, where the gradient is near its end colours; the
    // red fill is not used. The last check expects grey at the square's corner, although
    // borderWidth is 0.
    EXPECT_TRUE(rendertest::isNear(image, 160, 66, 0xfffeeca5, 12));
    EXPECT_TRUE(rendertest::isNear(image, 160, 114, 0xffe9bba7, 12));
    EXPECT_TRUE(rendertest::isNear(image, 110, 65, 0xff595959, 40));
}

} // namespace webdocumentmultipolynodetest
