#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"

// Asked once per run, before anything is written, when logins of the site
// still have a password the program's templates come with (which anyone can
// read in the guide): the user may go back and change them. The main window
// asks; tests use a fake.
class IKnownPasswordsQuestion
{
public:
    virtual ~IKnownPasswordsQuestion() = default;

    // True to publish all the same, false to go back; userNames are those
    // logins, in order.
    virtual bool publishWithKnownPasswords(const kem::core::array<kem::core::stringw>& userNames) = 0;
};
