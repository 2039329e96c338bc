#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

// Why a file of a publishing run is not in the site.
enum class EPublishFailure
{
    // Its path would leave the target folder (a name from the project made
    // of dots, a separator, ...).
    PathOutsideTarget,
    // The file could not be created: a missing folder, no permission, a
    // link in the way.
    CannotCreate,
    // It was created but took fewer bytes than it was given.
    WriteFailed,
    // A file to copy could not be read (missing, unreadable) and no picture
    // could stand in for it.
    SourceUnreadable,
    // A generated picture could not be saved.
    ImageNotSaved,
    // A runtime script the program should carry is not among its resources.
    MissingResource,
    // A page of this run was written at that path already.
    TargetTaken,
    // A page holding a password protection, in a project without a login
    // page: without its guard it is not written at all.
    NoLoginPage,
};

struct SPublishFailure
{
    // Where the file should have gone.
    kem::core::stringw fullPath;
    // The file that was to be copied there; empty for pages and generated
    // pictures.
    kem::core::stringw sourcePath;
    EPublishFailure reason = EPublishFailure::CannotCreate;
    // The error number the system refused the file with (a name too long,
    // no permission, a full disk); 0 when it gave none.
    int systemError = 0;
};

// What one publishing run did, for the caller to tell the user: the site was
// published successfully only when succeeded() says so.
struct SPublishReport
{
    // Pages whose page file was written whole; a style sheet of one that
    // failed is listed in failures on its own.
    kem::s32 pagesWritten = 0;
    // Copied files, generated pictures and runtime scripts written whole.
    kem::s32 filesCopied = 0;
    // Files left as they were: the user declined to overwrite them, cancelled
    // before them, or did not confirm a file from outside the project.
    kem::s32 skipped = 0;
    // The user chose Cancel in the overwrite question.
    bool cancelled = false;
    // Every file that should have been written and is not, in run order
    // (pages and style sheets that did not take all their bytes when the
    // run has finished writing them).
    kem::core::array<SPublishFailure> failures;
    // Files the project links from outside its folder and the user's folders
    // that were not confirmed and so not copied (source paths).
    kem::core::array<kem::core::stringw> unconfirmedOutsideFiles;
    // The login page the site names when the run refused it: a page template
    // or a mind map is never published as a page, so no visitor could log in
    // (the protected pages stay guarded). Its display path; empty when the
    // login page is a page or there is none.
    kem::core::stringw refusedLoginPage;
    // Users the login page does not let in because they have no password,
    // each named once.
    kem::core::array<kem::core::stringw> loginsWithoutPassword;

    // The login page when it holds a password protection itself (or through
    // its template): it is published without a guard all the same, as
    // visitors must open it to log in. Its display path; empty otherwise.
    kem::core::stringw unguardedLoginPage;
    // The user went back at the question about logins that still have a
    // template's password: nothing was written.
    bool turnedBack = false;

    kem::s32 failed() const { return static_cast<kem::s32>(failures.size()); }
    bool succeeded() const { return !cancelled && !turnedBack && failures.empty() && refusedLoginPage.empty(); }
};
