#pragma once

namespace kem::publish
{
// libcurl's global initialisation with all features, once per program run,
// whoever asks first (the upload or the update check). Later calls do
// nothing. GUI thread only.
void ensureCurlGlobalInit();
} // namespace kem::publish
