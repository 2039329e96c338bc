#pragma once

#include "core/kemTypes.h"

#include <wx/imaglist.h>

#include <vector>

// The image list of ExplorerListing's pictures (16 x 16 with masks), by
// index. A picture is drawn only when an item first shows it: an explorer
// shows a few of its some sixty (an empty site two). Until then its place
// holds a blank picture, so that 4 + r stays tool row r's.
class ExplorerPictures : public wxImageList
{
public:
    // The element browser takes the alpha-channel forms of the root and the
    // folder.
    explicit ExplorerPictures(bool elementBrowser);

    // Draws picture index unless it is drawn already; an index outside the
    // list is left alone.
    void ensure(kem::s32 index);

private:
    bool ElementBrowser = false;
    std::vector<bool> Drawn;
};
