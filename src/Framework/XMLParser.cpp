#include "Framework/XMLParser.h"

#include <cstdio>
#include <cstring>

#include "Framework/Engine/hge.h"
#include "Framework/GameLog.h"
#include "Platform/System/DataPath.h"

namespace TessikFramework {

namespace {

void EngineLog(const std::string& line) {
    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge) return;
    hge->System_Log("%s", line.c_str());
    hge->Release();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

XMLParser::XMLParser() : mText(new char[kTextSize]) { mText[0] = 0; }

XMLParser::~XMLParser() { delete[] mText; }

void XMLParser::ClearText() {
    mText[0] = 0;
    mTextLength = 0;
}

void XMLParser::startElement(const XML_Char*, const XML_Char**) { ClearText(); }

void XMLParser::endElement(const XML_Char*) { ClearText(); }

void XMLParser::charData(const XML_Char* s, int len) {
    if (len <= 0 || s[0] == '\t') return;
    bool onlyBlanks = true;
    for (int i = 0; i < len && onlyBlanks; ++i) onlyBlanks = IsBlank(s[i]);
    if (onlyBlanks) return;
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
        char chunk[1024];
        for (;;) {
            size_t count = std::fread(chunk, 1, sizeof(chunk), file);
            bool last = count < sizeof(chunk);
            if (handler.XML_Parse(chunk, static_cast<int>(count), last) == XML_STATUS_ERROR) {
                char where[64];
                // Columns counted from 1, as editors show them.
                std::snprintf(where, sizeof(where), " at line %d, column %d", handler.XML_GetCurrentLineNumber(),
                              handler.XML_GetCurrentColumnNumber() + 1);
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
        std::string message = "ERROR: Unknown XML error (" + path + ")";
        EngineLog(message);
        GetGameLog()->Error(message);
        ok = false;
    }
    std::fclose(file);
    return ok;
}

}  // namespace TessikFramework
