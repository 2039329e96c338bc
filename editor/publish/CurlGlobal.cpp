/*
 * One plain flag pairs libcurl's global start with its clean-up.
 */
#include "publish/CurlGlobal.h"

#include <curl/curl.h>

namespace kem::publish
{
namespace
{
bool initialised = false;
} // namespace

void ensureCurlGlobalInit()
{
    if (initialised)
        return;
    initialised = true;
    curl_global_init(CURL_GLOBAL_ALL);
}

void cleanUpCurlGlobal()
{
    // Otherwise a run that never used libcurl would load it just to clean up.
    if (!initialised)
        return;
    initialised = false;
    curl_global_cleanup();
}
} // namespace kem::publish
