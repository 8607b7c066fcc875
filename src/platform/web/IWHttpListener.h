#pragma once
// The HTTP listener standing in for the web server that loaded the portal: it starts the framework with
// GetExtensionVersion, hands every request to HttpExtensionProc on its pool of worker threads and, when stopped,
// drains and calls TerminateExtension.
//
// It also protects the workers from the network: a request head, with a form's body, is gathered off the workers,
// within a deadline and within the limits below, and only a complete, unambiguous head takes a worker; larger bodies
// are read on workers of their own; what of an answer the socket has no room for is sent off the workers as the client
// reads it; each client address holds a bounded number of connections at a time.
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

// The limits of one request head (its time is TIWServerOptions::requestHeadTimeout): its bytes, request line
// included, and its header lines.
constexpr size_t kIWMaxHeadBytes = 32 * 1024;
constexpr size_t kIWMaxHeaderLines = 100;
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

enum class TIWHeadState
{
    Incomplete, // the blank line that ends the head has not arrived yet
    Complete,
    TooLarge,       // answered 431
    Malformed,      // a line without CRLF, a field without a name, or a body whose length two parsers could read apart
    LengthRequired, // a method that carries a body, with nothing that says where the body ends: answered 411
};

struct TIWHeadCheck
{
    TIWHeadState state;
    size_t length = 0;            // bytes of a complete head, its blank line included
    size_t bodyLength = 0;        // the body's stated length
    bool chunked = false;         // a body in chunks, whose end is known only once read
    bool expectsContinue = false; // the client waits for an interim answer before it sends the body
    bool bodyIsRead = false;      // a method whose body is read (the body of a GET is left unread)
};

// Judges the bytes of a request received so far.
TIWHeadCheck CheckRequestHead(std::string_view received);

struct TIWByteRange
{
    enum class Kind
    {
        Whole,         // no range, several ranges or one the header does not state well: the whole body
        Partial,       // bytes first..last, both inclusive
        Unsatisfiable, // answered 416
    };
    Kind kind = Kind::Whole;
    size_t first = 0;
    size_t last = 0;
};

// The part of a body of bodySize bytes that a Range header asks for. Only one range is ever served: several ranges
// may overlap, and repeating the body for each is how a small request asks for a huge answer.
TIWByteRange SelectByteRange(std::string_view rangeHeader, size_t bodySize);

// The start of a body as received so far, its chunks undone: at most `limit` bytes, and whether they are the whole body.
struct TIWBodyStart
{
    std::string bytes;
    bool whole = false;
};
TIWBodyStart BodyStart(std::string_view received, bool chunked, size_t limit);

// The session's form token that a multipart body shows as its first field (qx_csrf), read from the body's start;
// empty when the body does not begin with it whole.
std::string FormToken(std::string_view contentType, std::string_view bodyStart);
