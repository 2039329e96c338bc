#include "publish/CurlGlobal.h"

#include <curl/curl.h>

namespace kem::publish
{
void ensureCurlGlobalInit()
{
    static bool initialised = false;
    if (initialised)
        return;
    initialised = true;
    curl_global_init(CURL_GLOBAL_ALL);
}
} // namespace kem::publish
