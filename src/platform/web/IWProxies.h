#pragma once
// The reverse proxies the installation trusts (`proxies` of WebConfig.ini's [web]). Behind one, every browser's
// request comes from the proxy's address: its connections are not limited per address, a session opened through it
// counts against the client's address it forwarded, and the portal's limits read that address too.
#include <string>
#include <vector>

class TIWRequest;

// Set once by the server's start-up, before it listens.
void SetTrustedProxies(std::vector<std::string> proxies);
const std::vector<std::string>& TrustedProxies();

// The client's address: the peer's, unless the peer is one of the proxies; then the last X-Forwarded-For address
// that is not one of them. A header from any other peer is ignored, since anyone can write it.
std::string ClientAddress(const TIWRequest& request, const std::vector<std::string>& proxies);
