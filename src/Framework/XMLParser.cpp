/*
 * Feeds an XML file to an Expat parser chunk by chunk and gathers character data in one fixed
 * buffer. ParseXMLFile pushes the chunks into the handler, whose callbacks run inside those calls.
 * The tag callbacks here empty the buffer, so it holds just the text since the last tag. Failures
 * are logged and come back as false.
 */
#include "Framework/XMLParser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Framework/Engine/hge.h"
#include "Framework/GameLog.h"
#include "Platform/System/DataPath.h"

namespace TessikFramework {

namespace {

void EngineLog(const std::string& line) {
    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge) return;
    // The line goes in as an argument, so a percent sign in a path is not read as a format.
    hge->System_Log("%s", line.c_str());
    hge->Release();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

const size_t kChunk = 1024;
const size_t kGrowAfter = 64 * 1024;
const size_t kLargestChunk = 16 * 1024 * 1024;

}  // namespace

XMLParser::XMLParser() : mText(new char[kTextSize]) { mText[0] = 0; }

XMLParser::~XMLParser() { delete[] mText; }

void XMLParser::ClearText() {
    mText[0] = 0;
    mTextLength = 0;
}

void XMLParser::startElement(const XML_Char*, const XML_Char**) { ClearText(); }

// The text is gone after this call, so a handler must read it first.
void XMLParser::endElement(const XML_Char*) { ClearText(); }

void XMLParser::charData(const XML_Char* s, int len) {
    // An indented line comes as one chunk ("\t\tvalue"): its indentation goes, its text stays.
    while (len > 0 && s[0] == '\t') {
        ++s;
        --len;
    }
    if (len <= 0) return;
    bool onlyBlanks = true;
    for (int i = 0; i < len && onlyBlanks; ++i) onlyBlanks = IsBlank(s[i]);
    if (onlyBlanks) return;
    // One byte stays reserved for the terminator; text beyond the room left is dropped without an
    // error.
    int room = kTextSize - 1 - mTextLength;
    int count = len < room ? len : room;
    if (count <= 0) return;
    std::memcpy(mText + mTextLength, s, count);
    mTextLength += count;
    mText[mTextLength] = 0;
}

bool ParseXMLFile(const std::string& path, XMLParser& handler) {
    FILE* file = Platform::OpenDataFile(path, "r");
    if (!file) {
        EngineLog("ERROR: Can't open XML file (" + path + ")");
        return false;
    }
    bool ok = true;
    try {
        std::vector<char> chunk(kChunk);
        size_t fed = 0;
        for (;;) {
            // Expat scans an unfinished token again with every chunk, so one huge token (a
            // megabyte attribute) would cost quadratic time in kilobyte chunks. Past the size of
            // any ordinary file the chunks grow with what was fed, which keeps that linear.
            const size_t want = fed < kGrowAfter ? kChunk : std::min(fed, kLargestChunk);
            if (chunk.size() < want) chunk.resize(want);
            size_t count = std::fread(chunk.data(), 1, want, file);
            // A short read marks the end. A file of exactly 1024 bytes takes a second, empty read,
            // which tells Expat the document is complete.
            bool last = count < want;
            fed += count;
            if (handler.XML_Parse(chunk.data(), static_cast<int>(count), last) == XML_STATUS_ERROR) {
                char where[32];
                std::snprintf(where, sizeof(where), " at line %d", handler.XML_GetCurrentLineNumber());
                const char* reason = XML_ErrorString(handler.XML_GetErrorCode());
                std::string message = "XML Error (" + path + "): " + (reason ? reason : "unknown error") + where;
                EngineLog("ERROR: " + message + "\n");
                GetGameLog()->Error(message);
                ok = false;
                break;
            }
            if (last) break;
        }
    } catch (...) {
        // Whatever the loop throws, a failed buffer allocation included, stops here, so the file
        // is still closed below.
        std::string message = "ERROR: Unknown XML error (" + path + ")";
        EngineLog(message);
        GetGameLog()->Error(message);
        ok = false;
    }
    std::fclose(file);
    return ok;
}

}  // namespace TessikFramework
