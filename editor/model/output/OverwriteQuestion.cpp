/*
 * Turns the user's answer into a yes or no and keeps the two lasting answers as flags; once one is
 * set, askUser is not called until clearAnswers drops both.
 */
#include "model/output/OverwriteQuestion.h"

bool OverwriteQuestion::askOverwriteFile(const kem::core::stringw& fullPath)
{
    if (YesToAll)
        return true;
    if (Cancelled)
        return false;
    switch (askUser(fullPath))
    {
    case EAnswer::Yes:
        return true;
    case EAnswer::YesToAll:
        YesToAll = true;
        return true;
    case EAnswer::Cancel:
        Cancelled = true;
        return false;
    case EAnswer::No:
        break;
    }
    return false;
}

void OverwriteQuestion::clearAnswers()
{
    YesToAll = false;
    Cancelled = false;
}
