#pragma once
// The HTTP listener standing in for the web server that loaded the portal: it starts the framework with
// GetExtensionVersion, hands every request to HttpExtensionProc on its pool of worker threads and, when stopped,
// drains and calls TerminateExtension.
//
// It also protects the workers from the network (IWRecepcao.h): a request head, with its body, is gathered off the
// workers, within a deadline and within the limits below, and only a complete, unambiguous request takes a worker;
// what of an answer the socket has no room for is sent off the workers as the client reads it; each client address
// holds a bounded number of connections at a time.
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

// What the running listener's reception holds: what a test waits for before its next step.
struct TIWReceptionCounts
{
    size_t bodiesJudged = 0;     // large request bodies judged since it started (taken or refused from their start)
    size_t bodiesOnTheirWay = 0; // large request bodies being received now
    size_t answersBeingSent = 0; // answers whose rest waits for their clients to read it
};
// Waits until what the running listener's reception holds satisfies `ready`, told of each change, and answers it
// (at once, all zero, when no listener runs).
TIWReceptionCounts HTTPWaitForReception(const std::function<bool(const TIWReceptionCounts&)>& ready);

// Connections one client address may hold open at a time. A browser opens at most six to one host; the rest leaves
// room for a few people behind one address, and keeps one address from holding most of the workers.
constexpr int kIWMaxConnectionsPerAddress = 16;
// A connection answered whole stays open for the browser's next request, as browsers expect: it waits off the workers
// this long for that request's first bytes, and is closed after this many requests.
constexpr std::chrono::milliseconds kIWKeepAliveIdle{5000};
constexpr size_t kIWKeepAliveRequests = 100;
// A request body up to this size (a form's fields, a small file) arrives whole with its head, off the workers, within
// the head's deadline. A larger body, or one in chunks, arrives off the workers too, into a file of the server's: once
// its first kIWFormStart bytes show a session's form token (the portal's form sends it first; 403 without), it takes one
// of its client's bodies on their way and room on disk for its bytes (503 when there is none), and comes at the
// transfer's minimum rate or is cut (408). Only then, whole, does the request take a worker, one of the uploads' own
// below the pages' priority, and an upload place while the page takes its files in (TIWServer::BeginUpload): a client
// sending a file slowly holds neither.
constexpr size_t kIWMaxGatheredBody = 64 * 1024;
constexpr size_t kIWFormStart = 1024;
// The bodies one client may have on their way at once, and the bytes they have written on disk, its and all clients'
// together: a person sends one file at a time, a few people behind one address a few. Both rooms follow the rule of the
// shared rooms (Sala.h), a body's bytes weighing what they cost (see TRecepcao::pesarCorpo): clients trickling bodies,
// or holding bodies that stopped coming, cost their own room, never a person's one file.
constexpr size_t kIWMaxBodiesPerAddress = 4;
constexpr size_t kIWMaxBodyBytesPerAddress = 64 * 1024 * 1024;
constexpr size_t kIWMaxBodyBytes = 1024 * 1024 * 1024;

// The bytes of answers waiting for their clients to read them, from one client address, from one session and from all
// together. An answer takes a place among those being sent and room for all its bytes before its first one is
// written, by the rule of the shared rooms (Sala.h), and is answered 503 when it finds none: an answer begun is never
// cut for want of room, only when the rule takes it back for another client's (the address holding the most gives up
// its oldest). A browser reading a large PDF slowly holds a few megabytes; clients that never read hold no more than
// these. Behind the installation's proxy each connection counts as an address of its own, and the session's share is
// what bounds one browser. A static file's bytes wait in its one shared copy and take none of them.
constexpr size_t kIWMaxPendingPerAddress = 32 * 1024 * 1024;
constexpr size_t kIWMaxPendingPerSession = 32 * 1024 * 1024;
constexpr size_t kIWMaxPending = 256 * 1024 * 1024;
