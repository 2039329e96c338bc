#pragma once

namespace kem::publish
{
// libcurl's global initialisation with all features, once per program run,
// whoever asks first (the upload or the update check). Later calls do
// nothing. GUI thread only.
void ensureCurlGlobalInit();

// libcurl's global clean-up, when ensureCurlGlobalInit ran. Only once every
// object that holds a curl handle is gone (the program's end). A later
// ensureCurlGlobalInit initialises again.
void cleanUpCurlGlobal();
} // namespace kem::publish
