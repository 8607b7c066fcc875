#pragma once
// The pure readings of a request's bytes that the listener bases its decisions on: whether its head is whole and how
// it frames its body, the start of that body, the form token it shows, and the one range of an answer it asks for.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The limits of one request head (its time is the server's requestHeadTimeout): its bytes, request line included, and
// its header lines.
constexpr size_t kIWMaxHeadBytes = 32 * 1024;
constexpr size_t kIWMaxHeaderLines = 100;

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

// Follows a body in chunks as its bytes arrive, without keeping them: where it ends, and how many bytes of content its
// chunks carry. The listener reads such a body into a file as it comes, its content alone, and hands it over once
// whole. Its framing (the sizes' lines with their extensions, the trailer fields) may pass its content by little: a body
// whose framing weighs more than kIWMaxFramingPerByte times its content and a head besides is malformed, as soon as it
// does (a body of 1-byte chunks carries 5 bytes of framing for each).
constexpr uint64_t kIWMaxFramingPerByte = 8;
class TIWChunkedBody
{
public:
    // Takes the next bytes of the body and answers how many of them are the body's: fewer than given once it ended (the
    // rest is whatever the client sent after it). Takes nothing once the body ended or was found malformed. The
    // content among them goes, when asked, at the end of `content`.
    size_t Feed(std::string_view bytes, std::string* content = nullptr);
    bool Ended() const { return fStep == Step::Ended; }
    bool Malformed() const { return fStep == Step::Malformed; }
    // The bytes of content of the chunks so far, their framing left out.
    uint64_t ContentSize() const { return fContent; }

private:
    enum class Step
    {
        Size,       // the chunk's size, in hexadecimal
        Extension,  // what follows the size on its line
        SizeEnd,    // the line feed after the size's line
        Data,       // the chunk's bytes
        DataEnd,    // the carriage return after them
        DataEndLF,  // and its line feed
        Trailer,    // a trailer field's line, after the last chunk; an empty one ends the body
        TrailerEnd, // the line feed of that line
        Ended,
        Malformed,
    };
    Step fStep = Step::Size;
    uint64_t fChunk = 0;
    int fDigits = 0;
    size_t fLine = 0;
    size_t fTrailer = 0;
    uint64_t fContent = 0;
    uint64_t fFraming = 0;
};

// A request in chunks whose body is whole in `received` (after its head), as one that states its length: the head
// without its Transfer-Encoding field and with a Content-Length, then the chunks' content, then whatever followed the
// body. Its trailer fields are left out. Nothing when the body is not whole or is malformed.
std::optional<std::string> WithoutChunks(std::string_view received, size_t headLength);
// A head (the head's bytes, its blank line included) with its Transfer-Encoding field replaced by a Content-Length of
// `length`.
std::string HeadWithLength(std::string_view head, uint64_t length);
