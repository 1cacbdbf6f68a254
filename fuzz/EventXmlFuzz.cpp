// The event XML reader: the input is an XML file fed to the reader base by name, as the loading
// screen reads its description. The collected text must stay inside its buffer.
#include <cstdint>
#include <cstring>
#include <string>

#include "Framework/XMLParser.h"
#include "FuzzSupport.h"

namespace {

// Checks after every callback what a reader built on the base may rely on.
class CheckingReader : public TessikFramework::XMLParser {
public:
    void startElement(const XML_Char* name, const XML_Char** atts) override {
        XMLParser::startElement(name, atts);
        for (const XML_Char** a = atts; a && *a; a += 2) attributeBytes += std::strlen(a[0]) + std::strlen(a[1]);
        Check();
    }
    void endElement(const XML_Char* name) override {
        XMLParser::endElement(name);
        Check();
    }
    void charData(const XML_Char* s, int len) override {
        XMLParser::charData(s, len);
        Check();
    }
    size_t attributeBytes = 0;

private:
    void Check() const {
        if (GetTextLength() < 0 || GetTextLength() >= kTextSize || int(std::strlen(GetText())) != GetTextLength())
            FuzzSupport::Fail("the collected element text overruns or loses its length");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Engine();
    const std::string path = FuzzSupport::WriteFile("LoadScreen.xml", data, size);
    {
        CheckingReader reader;
        TessikFramework::ParseXMLFile(path, reader);
    }
    FuzzSupport::EndInput();
    return 0;
}
