#pragma once

#include "core/kemTypes.h"

// Options of the attribute hooks (serializeAttributes / deserializeAttributes).
// A null options pointer means a plain snapshot, neither mode: undo snapshots
// and copyAttributesTo use it.
struct SAttributeOptions
{
    enum EFlags : kem::s32
    {
        // Project file and clipboard copies: enumerations travel as their
        // stored values, file-only keys such as "ActivePageId" are included.
        EAOF_PROJECT_FILE = 1,
        // Only what the property window shows; the base class omits "Id".
        EAOF_PROPERTY_WINDOW = 2,
        // The property window may offer to reduce a very large image.
        EAOF_OFFER_IMAGE_REDUCTION = 4,
        // The property window is in its advanced-settings mode.
        EAOF_ADVANCED_SETTINGS = 8,
    };

    kem::s32 flags = 0;
    // Always 0; kept so the record keeps its three-field shape.
    kem::s32 reserved1 = 0;
    kem::s32 reserved2 = 0;

    bool has(kem::s32 flag) const { return (flags & flag) != 0; }
};
