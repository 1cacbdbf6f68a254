// The XML document: the input is an XML file loaded by name as the scripts load the players'
// file; a tree that loads is written out as text again.
#include <cstdint>
#include <string>

#include "Framework/XMLDocument.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Engine();
    const std::string path = FuzzSupport::WriteFile("users.xml", data, size);
    {
        XMLDocument document("Users");
        if (document.Load(path)) {
            if (!document.GetRootElement()) FuzzSupport::Fail("a loaded document has no root");
            document.GetRootElement()->GetString("");
        } else if (document.GetErrorId() == 0) {
            FuzzSupport::Fail("a failed load reports no error");
        }
    }
    FuzzSupport::EndInput();
    return 0;
}
