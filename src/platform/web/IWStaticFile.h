#pragma once
// The files under /files (scripts, styles, images, the PDF viewer, megabytes of it) are answered from one shared,
// read-only copy of each version of a file: every answer holds that copy while its client reads it, none copies it.
// Each version has a validator, so a browser that already holds it is answered 304 without the file.
#include "IWRequest.h"

#include <filesystem>
#include <memory>
#include <string>

struct TIWStaticFile
{
    std::string bytes;
    // The version's validators: "modification time-size" in hex (as web servers write them), and the HTTP date of the
    // modification.
    std::string etag;
    std::string lastModified;
};

// The shared copy of a regular file's present version (its modification time and size), read once; empty when the
// file cannot be read.
std::shared_ptr<const TIWStaticFile> SharedStaticFile(const std::filesystem::path& path);

// Whether the request shows that its browser holds this version: an If-None-Match that names its ETag (or "*"), or,
// without one, an If-Modified-Since that is exactly its Last-Modified (what browsers send back).
bool BrowserHoldsVersion(const TIWRequest& request, const TIWStaticFile& file);
