#include "IWRequestHead.h"

#include "Texto.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <set>

TIWHeadCheck CheckRequestHead(std::string_view received)
{
    std::string_view method;
    std::optional<std::string> length;
    int encodings = 0;
    bool chunked = false;
    bool expectsContinue = false;
    size_t lines = 0;
    size_t start = 0;
    for (bool requestLine = true;; requestLine = false)
    {
        size_t end = received.find('\n', start);
        if (end == std::string_view::npos)
            return {received.size() > kIWMaxHeadBytes ? TIWHeadState::TooLarge : TIWHeadState::Incomplete};
        if (end + 1 > kIWMaxHeadBytes)
            return {TIWHeadState::TooLarge};
        std::string_view line = received.substr(start, end - start);
        start = end + 1;
        // A bare LF ends a line for some parsers and not for others, the library among the latter.
        if (line.empty() || line.back() != '\r')
            return {TIWHeadState::Malformed};
        line.remove_suffix(1);
        if (requestLine)
        {
            method = line.substr(0, line.find(' '));
            continue;
        }
        if (line.empty())
            break;
        if (++lines > kIWMaxHeaderLines)
            return {TIWHeadState::TooLarge};
        // A field's name runs to its colon with no blank in it: a line folded onto the previous one, or a space
        // before the colon, is read as another field (or none) by one parser and not by another.
        size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos ||
            line.substr(0, colon).find_first_of(" \t") != std::string_view::npos)
            return {TIWHeadState::Malformed};
        const std::string_view name = line.substr(0, colon);
        // Only three fields are read, so the others are passed over without a copy.
        const bool isLength = SameText(name, "Content-Length");
        if (SameText(name, "Expect"))
            expectsContinue = SameText(Trim(line.substr(colon + 1)), "100-continue");
        if (!isLength && !SameText(name, "Transfer-Encoding"))
            continue;
        const std::string value = Trim(line.substr(colon + 1));
        if (isLength)
        {
            // A list of lengths ("5, 5") is one length when all are the same; two different ones are two bodies.
            for (size_t i = 0; i <= value.size();)
            {
                const size_t comma = std::min(value.find(',', i), value.size());
                std::string item = Trim(std::string_view(value).substr(i, comma - i));
                if (item.empty() || item.size() > 18 || item.find_first_not_of("0123456789") != std::string::npos ||
                    (length && *length != item))
                    return {TIWHeadState::Malformed};
                length = std::move(item);
                i = comma + 1;
            }
        }
        else
        {
            ++encodings;
            chunked = SameText(value, "chunked");
        }
    }
    // A body framed by both a length and chunks, by several encodings, or by an encoding the library does not
    // decode would be read one way here and another way by whatever stands in front of the portal.
    if (encodings > 1 || (encodings == 1 && (!chunked || length)))
        return {TIWHeadState::Malformed};
    // The library reads the body of these methods up to the end of the connection when nothing states its length,
    // which keeps a worker for as long as the client cares to trickle bytes.
    static const std::set<std::string_view> withBody{"POST", "PUT", "PATCH", "DELETE", "PRI"};
    const bool bodyIsRead = withBody.contains(method);
    if (!length && !encodings && bodyIsRead)
        return {TIWHeadState::LengthRequired};
    TIWHeadCheck check{TIWHeadState::Complete, start};
    check.bodyLength = length ? static_cast<size_t>(std::stoull(*length)) : 0;
    check.chunked = chunked;
    check.expectsContinue = expectsContinue;
    check.bodyIsRead = bodyIsRead;
    return check;
}

TIWBodyStart BodyStart(std::string_view received, bool chunked, size_t limit)
{
    TIWBodyStart start;
    if (!chunked)
    {
        start.bytes = received.substr(0, limit);
        return start;
    }
    // What was received of a body read as it comes is bounded (kIWMaxGatheredBody and a read): all of it is looked at,
    // to tell whether its last chunk is there.
    for (size_t p = 0;;)
    {
        const size_t end = received.find("\r\n", p);
        if (end == std::string_view::npos)
            break;
        const std::string_view line = received.substr(p, std::min(end, received.find(';', p)) - p);
        size_t size = 0;
        const auto [last, error] = std::from_chars(line.data(), line.data() + line.size(), size, 16);
        if (error != std::errc() || last != line.data() + line.size() || line.empty())
            break;
        if (size == 0)
        {
            // The last chunk, its trailer fields and the blank line that ends them.
            start.whole = received.find("\r\n\r\n", end) != std::string_view::npos;
            break;
        }
        const std::string_view data = received.substr(end + 2, size);
        start.bytes.append(data.substr(0, limit - std::min(limit, start.bytes.size())));
        if (data.size() < size)
            break;
        p = end + 2 + size + 2;
    }
    return start;
}

std::string FormToken(std::string_view contentType, std::string_view bodyStart)
{
    // The boundary, bare or quoted, from the type's parameters.
    const size_t at = LowerCase(std::string(contentType)).find("boundary=");
    if (at == std::string_view::npos || !SameText(Trim(contentType.substr(0, contentType.find(';'))), "multipart/form-data"))
        return {};
    std::string_view boundary = contentType.substr(at + 9);
    if (boundary.starts_with('"'))
        boundary = boundary.substr(1, boundary.find('"', 1) - 1);
    else
        boundary = boundary.substr(0, boundary.find_first_of("; \t"));
    const std::string open = "--" + std::string(boundary) + "\r\n";
    if (boundary.empty() || !bodyStart.starts_with(open))
        return {};
    const size_t headEnd = bodyStart.find("\r\n\r\n", open.size() - 2);
    if (headEnd == std::string_view::npos)
        return {};
    // The part's fields: one Content-Disposition naming qx_csrf, and no file.
    bool token = false;
    for (size_t p = open.size(); p < headEnd + 2;)
    {
        const size_t end = bodyStart.find("\r\n", p);
        const std::string_view line = bodyStart.substr(p, end - p);
        p = end + 2;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || !SameText(line.substr(0, colon), "Content-Disposition"))
            continue;
        const std::string value = Trim(line.substr(colon + 1));
        token = value == "form-data; name=\"qx_csrf\"";
    }
    const size_t valueEnd = bodyStart.find("\r\n--" + std::string(boundary), headEnd + 4);
    if (!token || valueEnd == std::string_view::npos)
        return {};
    return std::string(bodyStart.substr(headEnd + 4, valueEnd - headEnd - 4));
}

TIWByteRange SelectByteRange(std::string_view rangeHeader, size_t bodySize)
{
    const TIWByteRange whole;
    std::string header = Trim(rangeHeader);
    if (header.size() < 6 || !SameText(std::string_view(header).substr(0, 6), "bytes="))
        return whole;
    std::string_view spec = std::string_view(header).substr(6);
    const size_t dash = spec.find('-');
    if (spec.find(',') != std::string_view::npos || dash == std::string_view::npos)
        return whole;
    // A position longer than 18 digits is past any body the portal serves.
    auto position = [](std::string_view digits) -> std::optional<size_t> {
        std::string text = Trim(digits);
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return text.size() > 18 ? SIZE_MAX : static_cast<size_t>(std::stoull(text));
    };
    const std::string_view firstText = spec.substr(0, dash);
    const std::string_view lastText = spec.substr(dash + 1);
    const auto first = position(firstText);
    const auto last = position(lastText);
    if (Trim(firstText).empty())
    {
        // The last N bytes.
        if (!last)
            return whole;
        if (*last == 0 || bodySize == 0)
            return {TIWByteRange::Kind::Unsatisfiable};
        return {TIWByteRange::Kind::Partial, bodySize - std::min(*last, bodySize), bodySize - 1};
    }
    if (!first || (!Trim(lastText).empty() && (!last || *last < *first)))
        return whole;
    if (*first >= bodySize)
        return {TIWByteRange::Kind::Unsatisfiable};
    return {TIWByteRange::Kind::Partial, *first, last ? std::min(*last, bodySize - 1) : bodySize - 1};
}

size_t TIWChunkedBody::Feed(std::string_view bytes, std::string* content)
{
    // A size's line, extensions included, and the trailer fields are bounded as a head is.
    constexpr size_t maxLine = 4096;
    size_t i = 0;
    while (i < bytes.size() && fStep != Step::Ended && fStep != Step::Malformed)
    {
        if (fStep == Step::Data)
        {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(fChunk, bytes.size() - i));
            if (content)
                content->append(bytes.substr(i, n));
            i += n;
            fChunk -= n;
            fContent += n;
            if (fChunk == 0)
                fStep = Step::DataEnd;
            continue;
        }
        const char c = bytes[i++];
        if (++fFraming > kIWMaxFramingPerByte * fContent + kIWMaxHeadBytes)
        {
            fStep = Step::Malformed;
            break;
        }
        const auto expect = [&](char wanted, Step next) { fStep = c == wanted ? next : Step::Malformed; };
        switch (fStep)
        {
        case Step::Size:
            if (std::isxdigit(static_cast<unsigned char>(c)))
            {
                // Fifteen hexadecimal digits pass any body the portal takes.
                const int value = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
                fChunk = fChunk * 16 + static_cast<uint64_t>(value);
                if (++fDigits > 15)
                    fStep = Step::Malformed;
            }
            else if (fDigits > 0 && c == ';')
            {
                fStep = Step::Extension;
                fLine = 0;
            }
            else if (fDigits > 0)
                expect('\r', Step::SizeEnd);
            else
                fStep = Step::Malformed;
            break;
        case Step::Extension:
            if (c == '\r')
                fStep = Step::SizeEnd;
            else if (++fLine > maxLine)
                fStep = Step::Malformed;
            break;
        case Step::SizeEnd:
            expect('\n', fChunk == 0 ? Step::Trailer : Step::Data);
            fDigits = 0;
            fLine = 0;
            break;
        case Step::DataEnd:
            expect('\r', Step::DataEndLF);
            break;
        case Step::DataEndLF:
            expect('\n', Step::Size);
            break;
        case Step::Trailer:
            if (c == '\r')
                fStep = Step::TrailerEnd;
            else if (++fLine > maxLine || ++fTrailer > kIWMaxHeadBytes)
                fStep = Step::Malformed;
            break;
        case Step::TrailerEnd:
            expect('\n', fLine == 0 ? Step::Ended : Step::Trailer);
            fLine = 0;
            break;
        default:
            break;
        }
    }
    return i;
}

std::string HeadWithLength(std::string_view head, uint64_t length)
{
    std::string result;
    result.reserve(head.size() + 32);
    for (size_t start = 0; start < head.size();)
    {
        const size_t end = std::min(head.find('\n', start), head.size() - 1) + 1;
        const std::string_view line = head.substr(start, end - start);
        if (end == head.size())
            result += "Content-Length: " + std::to_string(length) + "\r\n";
        if (!(start > 0 && line.size() > 18 && SameText(line.substr(0, 18), "Transfer-Encoding:")))
            result += line;
        start = end;
    }
    return result;
}

std::optional<std::string> WithoutChunks(std::string_view received, size_t headLength)
{
    TIWChunkedBody chunks;
    std::string content;
    const size_t used = chunks.Feed(received.substr(headLength), &content);
    if (!chunks.Ended())
        return std::nullopt;
    return HeadWithLength(received.substr(0, headLength), content.size()) + content +
           std::string(received.substr(headLength + used));
}
