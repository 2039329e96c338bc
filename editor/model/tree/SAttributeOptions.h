#pragma once

#include "core/kemTypes.h"

class UndoManager;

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
        // The set is handed over: the caller neither reads nor changes it
        // after the call, so the element may keep it (grab it) instead of
        // copying what it holds. The project-file reader hands over each
        // element's set.
        EAOF_SET_HANDED_OVER = 16,
    };

    kem::s32 flags = 0;
    // Always 0.
    kem::s32 reserved = 0;
    // The undo manager with which an element may record side changes while it
    // reads attributes (the property window passes it when it records undo);
    // null otherwise. Not owned.
    UndoManager* undo = nullptr;
    // Set by an element that left a value of the set out because it lay
    // beyond what the element can hold (a file's count, row or point that no
    // program writes): the project-file reader then tells the user the file
    // is damaged. Set through a const options pointer, as the hooks get it.
    mutable bool refusedValue = false;

    bool has(kem::s32 flag) const { return (flags & flag) != 0; }
};
