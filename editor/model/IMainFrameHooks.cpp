/*
 * Holds one program-wide hooks pointer without owning it; getters receive null until one is set.
 */
#include "model/IMainFrameHooks.h"

namespace
{
IMainFrameHooks* mainFrameHooks = nullptr;
} // namespace

void setMainFrameHooks(IMainFrameHooks* hooks)
{
    mainFrameHooks = hooks;
}

IMainFrameHooks* getMainFrameHooks()
{
    return mainFrameHooks;
}
