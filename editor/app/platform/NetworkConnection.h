#pragma once

namespace kem::app
{
// Whether the computer may reach the Internet: some network interface other
// than the loopback one is up and has an address.
bool hasNetworkConnection();
} // namespace kem::app
