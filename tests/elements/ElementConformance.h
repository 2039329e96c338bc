#pragma once

// What every element class must do, checked for each class by one row of
// the table in ElementConformanceTable.cpp: built by the factory under each
// of its codes, saved and loaded byte for byte, read back from its property
// window and undo snapshot forms, cloned equal and independent, published as
// valid HTML, drawn by the toolkit's renderer inside its outline, and shown
// by Chromium where the canvas lays it out.
//
// A page element is made on a page of its own site; a page kind is made in
// the site's root. For a page kind the drawing and the browser compare the
// placement of a probe box the suite puts on the page (a page fills the view,
// so its own outline tells nothing).

#include "core/text/kemString.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementTypeCodes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

class Diagram;
class WebDocumentNode;

namespace conformance
{
struct SConformanceCase
{
    // The test name's part: letters and digits only.
    const char* name;
    // The code the class answers through getType: the kind's row.
    ElementTypeCode code;
    // Every code isOfType answers true for, the class's own included; it must
    // answer false for every other code the factory knows.
    std::vector<ElementTypeCode> isOfType;
    // Sets the instance to a small configuration off the defaults, with
    // something to draw; a page's body text counts.
    void (*configure)(WebDocumentNode& element);
    // The code clone answers (a page template's copy is a plain page); 0:
    // the class's own.
    ElementTypeCode cloneCode = 0;
    // False for kinds that never reach the site as a page of their own (a
    // page template, a mind map): no HTML and no browser check for them.
    bool publishedAsPage = true;
    // The kind the element is made in, itself made on the page (a mind-map
    // node's root, a table cell's table); 0: the page.
    ElementTypeCode parentCode = 0;
    // The class keeps data that only the project file carries (a
    // multi-polygon's polygons): its file form does not follow from a
    // snapshot.
    bool fileOnlyData = false;
    // False for kinds that take no room on the published page (a hidden
    // field, a named anchor): the browser must show the element's box at
    // the canvas' top left corner or nowhere, with no size.
    bool takesRoom = true;
};

// Failures name the row, not its bytes.
inline void PrintTo(const SConformanceCase& row, std::ostream* out)
{
    *out << row.name;
}

// A configured (or, without configure, a default) instance in a site of its
// own. `page` is the page the element lies on: the element itself for a
// page kind.
struct SInstance
{
    kem::RefPtr<WebDocument> site;
    Diagram* page = nullptr;
    WebDocumentNode* element = nullptr;
};
SInstance makeInstance(const SConformanceCase& row, bool configured);

// Test names: the row's name.
std::string caseName(const ::testing::TestParamInfo<SConformanceCase>& info);

// The checks on the instance alone.
class ElementConformance : public ::testing::TestWithParam<SConformanceCase>
{
protected:
    void TearDown() override;
};

// The checks on the published pages: every row's page is published, checked
// by one Nu checker run and opened in one Chromium run, together, once.
class PublishedElementConformance : public ::testing::TestWithParam<SConformanceCase>
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
};

// The rows whose pages are published.
std::vector<SConformanceCase> publishedRows(const std::vector<SConformanceCase>& rows);
// Every row, for the published checks to publish them all in one run.
const std::vector<SConformanceCase>& allRows();
} // namespace conformance
