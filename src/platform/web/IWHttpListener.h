#pragma once
// The HTTP listener standing in for the web server that loaded the portal: it starts the framework with
// GetExtensionVersion, hands every request to HttpExtensionProc on its pool of worker threads and, when stopped,
// drains and calls TerminateExtension.
//
// It also protects the workers from the network: a request head, with a form's body, is gathered off the workers,
// within a deadline and within the limits below, and only a complete, unambiguous head takes a worker; larger bodies
// are read on workers of their own; what of an answer the socket has no room for is sent off the workers as the client
// reads it; each client address holds a bounded number of connections at a time.
#include "IWRequestHead.h"
#include "IWServer.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Listens until StopHTTPServer is called; onListening gets the port actually bound (useful with port 0). Returns
// false when the address cannot be bound, errno telling why (EADDRINUSE: another program holds the port).
bool RunHTTPServer(const TIWServerOptions& options, const std::string& host, int port,
                   const std::function<void(int port)>& onListening = {});
void StopHTTPServer();

// Connections one client address may hold open at a time. A browser opens at most six to one host; the rest leaves
// room for a few people behind one address, and keeps one address from holding most of the workers.
constexpr int kIWMaxConnectionsPerAddress = 16;
// A connection answered whole stays open for the browser's next request, as browsers expect: it waits off the workers
// this long for that request's first bytes, and is closed after this many requests.
constexpr std::chrono::milliseconds kIWKeepAliveIdle{5000};
constexpr size_t kIWKeepAliveRequests = 100;
// A request body up to this size (a form's fields, a small file) arrives whole off the workers, within the head's
// deadline, before a worker takes the request: a client sending it slowly holds no worker. A larger body, or one in
// chunks, arrives off the workers up to its first kIWFormStart bytes, which must show a session's form token (the
// portal's form sends it first): the request then takes one of the upload places, its session's and its client's (the
// answer is 403 without the token, 503 when no place is left, the body never read further), and is read by a worker of
// the uploads' own, below the pages' priority.
constexpr size_t kIWMaxGatheredBody = 64 * 1024;
constexpr size_t kIWFormStart = 1024;

// The bytes of answers waiting for their clients to read them, from one client address and from all together. An answer
// takes room for all its bytes before its first one is written, and is answered 503 when there is none: an answer
// begun is never cut for want of room. A browser reading a large PDF slowly holds a few megabytes; clients that never
// read hold no more than these. A static file's bytes wait in its one shared copy and take none of them.
constexpr size_t kIWMaxPendingPerAddress = 32 * 1024 * 1024;
constexpr size_t kIWMaxPending = 256 * 1024 * 1024;
