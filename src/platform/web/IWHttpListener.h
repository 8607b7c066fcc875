#pragma once
// The HTTP listener standing in for the web server that loaded the portal: it starts the framework with
// GetExtensionVersion, hands every request to HttpExtensionProc on its pool of worker threads and, when stopped,
// drains and calls TerminateExtension.
#include "IWServer.h"

#include <functional>
#include <string>

// Listens until StopHTTPServer is called; onListening gets the port actually bound (useful with port 0). Returns
// false when the address cannot be bound, errno telling why (EADDRINUSE: another program holds the port).
bool RunHTTPServer(const TIWServerOptions& options, const std::string& host, int port,
                   const std::function<void(int port)>& onListening = {});
void StopHTTPServer();
