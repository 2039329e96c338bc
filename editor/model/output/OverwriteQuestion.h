#pragma once

#include "model/output/IAskUserForOverwriteFileCallback.h"

// The answers of the "Overwrite file?" question and what they mean for the
// rest of a run: Yes and No answer for one file, Yes to All answers yes for
// every later file and Cancel no, without asking again, until clearAnswers
// (called before each run). The main window asks the user; tests script the
// answers.
class OverwriteQuestion : public IAskUserForOverwriteFileCallback
{
public:
    enum class EAnswer
    {
        Yes,
        No,
        YesToAll,
        Cancel,
    };

    bool askOverwriteFile(const kem::core::stringw& fullPath) override;
    bool wasCancelled() override { return Cancelled; }

    void clearAnswers();

protected:
    // Shows the question for the file at fullPath.
    virtual EAnswer askUser(const kem::core::stringw& fullPath) = 0;

private:
    bool YesToAll = false;
    bool Cancelled = false;
};
