// The base of event-driven XML readers: collects the character data of the current element into
// a text buffer that every element start and end empties, so at an element's end the buffer
// holds the text that followed the last tag.
#pragma once

#include <string>

#include "Framework/expatpp.h"

namespace TessikFramework {

class XMLParser : public expatppNesting {
public:
    // Holds at most kTextSize - 1 characters; longer element text is cut.
    static const int kTextSize = 512;

    XMLParser();
    ~XMLParser() override;

    void startElement(const XML_Char* name, const XML_Char** atts) override;
    void endElement(const XML_Char* name) override;
    // Drops the line breaks that expat delivers as chunks of their own and the tabs that begin
    // a chunk (indentation).
    void charData(const XML_Char* s, int len) override;

    const char* GetText() const { return mText; }
    int GetTextLength() const { return mTextLength; }
    void ClearText();

protected:
    char* mText;
    int mTextLength = 0;
};

// Feeds the file to the handler in 1024-byte chunks (larger ones past 64 KiB). Errors go to the
// engine log and the HTML log; true when the whole file was parsed.
bool ParseXMLFile(const std::string& path, XMLParser& handler);

}  // namespace TessikFramework
