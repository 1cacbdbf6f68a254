#include "Framework/XMLDocument.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <tinyxml.h>

#include "Framework/GameLog.h"
#include "Framework/Utils.h"
#include "Platform/System/DataPath.h"

namespace {

// The parser folds line breaks the same way when it reads a file itself.
std::string NormalizeLineBreaks(const std::vector<char>& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r') {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            text += c;
        }
    }
    return text;
}

// True when elements nest deeper than limit. Counts start tags that are not empty-element tags
// against end tags, skipping comments, CDATA, declarations and quoted attribute values; text
// cannot hold a bare "<", so this is the depth the parser will meet.
bool NestsDeeperThan(const std::string& text, int limit) {
    const size_t n = text.size();
    int depth = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            i = text.find("-->", i + 4);
            if (i == std::string::npos) break;
            i += 3;
            continue;
        }
        if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = text.find("]]>", i + 9);
            if (i == std::string::npos) break;
            i += 3;
            continue;
        }
        if (i + 1 < n && (text[i + 1] == '?' || text[i + 1] == '!' || text[i + 1] == '/')) {
            if (text[i + 1] == '/' && depth > 0) --depth;
            i = text.find('>', i + 2);
            if (i == std::string::npos) break;
            ++i;
            continue;
        }
        size_t j = i + 1;
        char quote = 0;
        for (; j < n; ++j) {
            char c = text[j];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (j >= n) break;
        if (text[j - 1] != '/' && ++depth > limit) return true;
        i = j + 1;
    }
    return false;
}

// Makes every missing folder along the path (slashes only), matching existing ones without
// regard to case. Failures are left to the file open that follows.
void MakeFolders(const std::string& folder) {
    std::string current = !folder.empty() && folder[0] == '/' ? "/" : "";
    size_t pos = current.size();
    while (pos < folder.size()) {
        size_t next = folder.find('/', pos);
        if (next == std::string::npos) next = folder.size();
        std::string part = folder.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        std::string candidate = current.empty() ? part : (current == "/" ? "/" + part : current + "/" + part);
        std::string resolved;
        if (Platform::ResolveDataPath(candidate, resolved)) {
            current = resolved;
        } else {
            ::mkdir(candidate.c_str(), 0755);
            current = candidate;
        }
    }
}

bool WriteWhole(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace

std::string EscapeXMLText(const std::string& text, bool quote) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (quote) out += "&quot;";
                else out += c;
                break;
            default: out += c;
        }
    }
    return out;
}

// XMLAttribute

XMLDocument::XMLAttribute::XMLAttribute(const std::string& name, const std::string& value)
    : name(name), value(value) {}

XMLDocument::XMLAttribute::~XMLAttribute() = default;

std::string XMLDocument::XMLAttribute::GetString() const {
    return name + "=\"" + EscapeXMLText(value, true) + "\"";
}

// XMLElement

XMLDocument::XMLElement::XMLElement(const std::string& name) : m_name(name) {}

XMLDocument::XMLElement::~XMLElement() = default;

std::vector<XMLDocument::XMLAttribute*> XMLDocument::XMLElement::GetAttributes() const {
    std::vector<XMLAttribute*> out;
    out.reserve(m_attributes.size());
    for (const RefCountedPtr<XMLAttribute>& attribute : m_attributes) out.push_back(attribute.get());
    return out;
}

std::vector<XMLDocument::XMLElement*> XMLDocument::XMLElement::GetElements() const {
    std::vector<XMLElement*> out;
    out.reserve(m_children.size());
    for (const RefCountedPtr<XMLElement>& child : m_children) out.push_back(child.get());
    return out;
}

RefCountedPtr<XMLDocument::XMLAttribute> XMLDocument::XMLElement::FindAttribute(const std::string& name) const {
    for (const RefCountedPtr<XMLAttribute>& attribute : m_attributes)
        if (attribute->name == name) return attribute;
    return RefCountedPtr<XMLAttribute>();
}

XMLDocument::XMLAttribute* XMLDocument::XMLElement::GetAttribute(const std::string& name) const {
    for (const RefCountedPtr<XMLAttribute>& attribute : m_attributes)
        if (attribute->name == name) return attribute.get();
    return nullptr;
}

bool XMLDocument::XMLElement::HasAttribute(const std::string& name) const { return GetAttribute(name) != nullptr; }

void XMLDocument::XMLElement::AddAttribute(const std::string& name, const std::string& value) {
    m_attributes.push_back(RefCountedPtr<XMLAttribute>(new XMLAttribute(name, value)));
}

void XMLDocument::XMLElement::InsertAttribute(XMLAttribute* attribute) {
    if (attribute) m_attributes.push_back(RefCountedPtr<XMLAttribute>(attribute));
}

bool XMLDocument::XMLElement::Contains(const XMLElement* element) const {
    if (element == this) return true;
    for (const RefCountedPtr<XMLElement>& child : m_children)
        if (child->Contains(element)) return true;
    return false;
}

void XMLDocument::XMLElement::AddElement(XMLElement* child) {
    if (!child) return;
    if (child->Contains(this)) {
        GetGameLog()->Error("XML: element \"" + child->GetName() + "\" cannot be added to \"" + m_name +
                            "\": it is that element or holds it");
        return;
    }
    m_children.push_back(RefCountedPtr<XMLElement>(child));
}

std::string XMLDocument::XMLElement::GetString(const std::string& indent) const {
    std::string out = indent + "<" + m_name;
    for (const RefCountedPtr<XMLAttribute>& attribute : m_attributes) out += " " + attribute->GetString();
    if (m_text.empty() && m_children.empty()) return out + "/>";
    out += ">";
    out += m_text.empty() ? std::string("\n") : EscapeXMLText(m_text, false);
    const std::string childIndent = indent + "    ";
    for (const RefCountedPtr<XMLElement>& child : m_children) out += child->GetString(childIndent) + "\n";
    if (m_text.empty()) out += indent;
    return out + "</" + m_name + ">";
}

// XMLDocument

XMLDocument::XMLDocument(const std::string& rootName) : m_root(new XMLElement(rootName)) {}

XMLDocument::~XMLDocument() = default;

void XMLDocument::BuildElement(XMLElement* element, const TiXmlElement* parsed) {
    const TiXmlNode* first = parsed->FirstChild();
    if (first && first->ToText()) element->SetText(first->Value());
    for (const TiXmlAttribute* attribute = parsed->FirstAttribute(); attribute; attribute = attribute->Next())
        element->AddAttribute(attribute->Name(), attribute->Value());
    for (const TiXmlElement* child = parsed->FirstChildElement(); child; child = child->NextSiblingElement()) {
        RefCountedPtr<XMLElement> built(new XMLElement(child->Value()));
        BuildElement(built.get(), child);
        // A fresh node cannot make a loop: no need for AddElement's check.
        element->m_children.push_back(built);
    }
}

bool XMLDocument::Load(const std::string& path) {
    std::vector<char> bytes;
    if (!Platform::ReadDataFile(path, bytes)) {
        m_errorId = TiXmlBase::TIXML_ERROR_OPENING_FILE;
        GetGameLog()->Warning("XML: can't open \"" + path + "\"");
        return false;
    }
    const std::string text = NormalizeLineBreaks(bytes);
    bytes = std::vector<char>();
    if (NestsDeeperThan(text, kMaxDepth)) {
        m_errorId = TiXmlBase::TIXML_ERROR;
        GetGameLog()->Error("XML error in \"" + path + "\": elements nested deeper than " + std::to_string(kMaxDepth));
        return false;
    }

    TiXmlDocument parsed;
    parsed.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    m_errorId = parsed.ErrorId();
    const TiXmlElement* parsedRoot = parsed.RootElement();
    if (parsed.Error() || !parsedRoot) {
        if (!parsed.Error()) m_errorId = TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY;
        const char* reason = parsed.Error() ? parsed.ErrorDesc() : "no root element";
        GetGameLog()->Error("XML error in \"" + path + "\": " + (reason ? reason : "unknown error") + " at line " +
                            std::to_string(parsed.ErrorRow()));
        return false;
    }
    RefCountedPtr<XMLElement> root(new XMLElement(parsedRoot->Value()));
    BuildElement(root.get(), parsedRoot);
    m_root = root;
    return true;
}

void XMLDocument::Save(const std::string& path) const {
    std::string full = path;
    if (full.find(':') == std::string::npos) MakeAbsolutePath(full);
    full = Platform::NormalizeSlashes(full);
    const size_t slash = full.rfind('/');
    if (slash != std::string::npos && slash > 0) MakeFolders(full.substr(0, slash));

    const std::string target = Platform::ResolvePathOrNormalize(full);
    const std::string temp = target + ".tmp";
    const std::string text = m_root ? m_root->GetString("") : std::string();
    if (!WriteWhole(temp, text)) {
        const int error = errno;
        std::remove(temp.c_str());
        GetGameLog()->Error("XML: can't write \"" + path + "\": " + std::strerror(error));
        return;
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        std::remove(temp.c_str());
        GetGameLog()->Error("XML: can't replace \"" + path + "\": " + std::strerror(error));
    }
}
