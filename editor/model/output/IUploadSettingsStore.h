#pragma once

#include "core/text/kemString.h"

// Where the project keeps what the upload needs between runs: the server
// address, the login, the three upload options and the digest of every file
// uploaded. The project root implements it; the upload engine reads and writes
// it, and tests use an in-memory fake. Setters store without an undo step.
class IUploadSettingsStore
{
public:
    virtual ~IUploadSettingsStore() = default;

    // Server address and folder as one URL ("ftp://host/folder").
    virtual kem::core::stringw getUploadAddress() const = 0;
    virtual void setUploadAddress(const kem::core::stringw& address) = 0;
    virtual kem::core::stringw getUploadUserName() const = 0;
    virtual void setUploadUserName(const kem::core::stringw& userName) = 0;
    // The password in plain text while the project is open; the project file
    // keeps it protected for the current user, and only when the user asked to
    // save it (the engine stores an empty password otherwise).
    virtual kem::core::stringw getUploadPassword() const = 0;
    virtual void setUploadPassword(const kem::core::stringw& password) = 0;
    virtual bool getSaveUploadPassword() const = 0;
    virtual void setSaveUploadPassword(bool save) = 0;
    // Files over 10 MiB are not uploaded.
    virtual bool getSkipBigFileUpload() const = 0;
    virtual void setSkipBigFileUpload(bool skip) = 0;
    // Files whose digest equals the one recorded at their last upload are not
    // uploaded (true in a new project).
    virtual bool getSkipOldFileUpload() const = 0;
    virtual void setSkipOldFileUpload(bool skip) = 0;

    // Digests are kept per upload location, an opaque text the engine makes
    // from the server address and the user name, so a changed address uploads
    // everything again. The engine never uses the empty location: the project
    // root keeps digests of earlier files, which name no place, under it. The
    // digest is 32 lower-case hexadecimal digits; an unknown file answers the
    // empty text. Setting replaces or appends.
    virtual kem::core::stringw getUploadedFileHash(const kem::core::stringw& location,
                                                   const kem::core::stringw& relativePath) const = 0;
    virtual void setUploadedFileHash(const kem::core::stringw& location, const kem::core::stringw& relativePath,
                                     const kem::core::stringw& digest) = 0;
};
