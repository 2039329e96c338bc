#pragma once

// The locale name that governs the user's messages ("de_DE.UTF-8"), as the
// C library reads it from the environment (LC_ALL, then LC_MESSAGES, then
// LANG; the first that is set and not empty). Null when none is set. Valid
// until the environment changes.
const char* systemLocaleName();
