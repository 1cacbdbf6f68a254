#include "Framework/XMLDocument.h"

#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <tinyxml.h>

#include "Framework/GameLog.h"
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

// Whether the parser reads the text as UTF-8, decided as it decides for a well-formed file: after
// a byte-order mark, or after a declaration that names UTF-8 or no encoding. The parser is then
// told the answer, so it never changes its mind halfway through.
bool ReadsAsUtf8(const std::string& text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) return true;
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || strncasecmp(text.c_str() + start, "<?xml", 5) != 0) return false;
    const size_t end = text.find("?>", start);
    const std::string declaration = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t key = declaration.find("encoding");
    if (key == std::string::npos) return true;
    size_t quote = declaration.find_first_of("\"'", key);
    if (quote == std::string::npos) return true;
    const char* value = declaration.c_str() + quote + 1;
    return *value == declaration[quote] || strncasecmp(value, "UTF-8", 5) == 0 || strncasecmp(value, "UTF8", 4) == 0;
}

// In UTF-8 the parser takes a lead byte and the bytes it announces as one character, whatever
// they are: an incomplete sequence would let it step over markup that the depth check counts,
// or past the end of the text. Each lead byte without its continuation bytes becomes U+FFFD.
std::string RepairUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const int length = TiXmlBase::utf8ByteTable[static_cast<unsigned char>(text[i])];
        if (length <= 1) {
            out += text[i++];
            continue;
        }
        bool whole = i + static_cast<size_t>(length) <= n;
        for (int k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (whole) {
            out.append(text, i, static_cast<size_t>(length));
            i += static_cast<size_t>(length);
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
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
        // The parser reads a tag as an element only when a name starts it (a letter, '_' or any
        // byte from 127 up); any other tag it skips to the next '>', quotes and all.
        const unsigned char first = i + 1 < n ? static_cast<unsigned char>(text[i + 1]) : 0;
        const bool element = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_' ||
                             first >= 127;
        if (!element) {
            i = text.find('>', i + 1);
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

XMLDocument::XMLElement::~XMLElement() {
    // A child whose last holder is this element is emptied here before it goes, so a deep tree
    // is freed level by level without a call per level.
    ElementList pending;
    TakeChildren(pending);
    while (!pending.empty()) {
        RefCountedPtr<XMLElement> child = std::move(pending.back());
        pending.pop_back();
        if (child->GetRefCount() == 1) child->TakeChildren(pending);
    }
}

void XMLDocument::XMLElement::Link(const RefCountedPtr<XMLElement>& child) {
    child->m_parents.push_back(this);
    m_children.push_back(child);
}

void XMLDocument::XMLElement::TakeChildren(ElementList& out) {
    for (RefCountedPtr<XMLElement>& child : m_children) {
        std::vector<XMLElement*>& parents = child->m_parents;
        auto link = std::find(parents.begin(), parents.end(), this);
        if (link != parents.end()) parents.erase(link);
        out.push_back(std::move(child));
    }
    m_children.clear();
}

namespace {

// A node reached by two paths is walked once per level.
void KeepEachOnce(std::vector<const XMLDocument::XMLElement*>& level) {
    if (level.size() < 2) return;
    std::sort(level.begin(), level.end());
    level.erase(std::unique(level.begin(), level.end()), level.end());
}

}  // namespace

int XMLDocument::XMLElement::LevelsAbove() const {
    // One level of ancestors at a time, without a call per level.
    std::vector<const XMLElement*> level{this}, next;
    int levels = 0;
    while (!level.empty()) {
        ++levels;
        next.clear();
        for (const XMLElement* element : level) next.insert(next.end(), element->m_parents.begin(), element->m_parents.end());
        KeepEachOnce(next);
        level.swap(next);
    }
    return levels;
}

int XMLDocument::XMLElement::LevelsBelowUnless(const XMLElement* element) const {
    std::vector<const XMLElement*> level{this}, next;
    int levels = 0;
    while (!level.empty()) {
        ++levels;
        next.clear();
        for (const XMLElement* node : level) {
            if (node == element) return 0;
            for (const RefCountedPtr<XMLElement>& child : node->m_children) next.push_back(child.get());
        }
        KeepEachOnce(next);
        level.swap(next);
    }
    return levels;
}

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
    if (XMLAttribute* existing = GetAttribute(name)) {
        existing->value = value;
        return;
    }
    m_attributes.push_back(RefCountedPtr<XMLAttribute>(new XMLAttribute(name, value)));
}

void XMLDocument::XMLElement::InsertAttribute(XMLAttribute* attribute) {
    if (!attribute) return;
    RefCountedPtr<XMLAttribute> held(attribute);
    for (RefCountedPtr<XMLAttribute>& existing : m_attributes) {
        if (existing->name == attribute->name) {
            existing = held;
            return;
        }
    }
    m_attributes.push_back(held);
}

bool XMLDocument::XMLElement::Contains(const XMLElement* element) const { return LevelsBelowUnless(element) == 0; }

void XMLDocument::XMLElement::AddElement(XMLElement* child) {
    if (!child) return;
    const int below = child->LevelsBelowUnless(this);
    if (below == 0) {
        GetGameLog()->Error("XML: element \"" + child->GetName() + "\" cannot be added to \"" + m_name +
                            "\": it is that element or holds it");
        return;
    }
    if (LevelsAbove() + below > kMaxDepth) {
        GetGameLog()->Error("XML: element \"" + child->GetName() + "\" cannot be added to \"" + m_name +
                            "\": the tree would nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    Link(RefCountedPtr<XMLElement>(child));
}

std::string XMLDocument::XMLElement::GetString(const std::string& baseIndent) const {
    // One buffer for the whole text, walked with a stack of its own: a child's text is never
    // copied into its parent's, and deep trees take no call per level.
    std::string out;
    std::string indent = baseIndent;
    // Writes the opening tag; true when the element has a text or children and must be closed.
    auto open = [&out, &indent](const XMLElement* element) {
        out += indent;
        out += '<';
        out += element->m_name;
        for (const RefCountedPtr<XMLAttribute>& attribute : element->m_attributes) {
            out += ' ';
            out += attribute->GetString();
        }
        if (element->m_text.empty() && element->m_children.empty()) {
            out += "/>";
            return false;
        }
        out += '>';
        if (element->m_text.empty()) out += '\n';
        else out += EscapeXMLText(element->m_text, false);
        return true;
    };
    struct Open {
        const XMLElement* element;
        size_t nextChild;
    };
    std::vector<Open> stack;
    if (open(this)) stack.push_back({this, 0});
    while (!stack.empty()) {
        Open& top = stack.back();
        if (top.nextChild < top.element->m_children.size()) {
            const XMLElement* child = top.element->m_children[top.nextChild++].get();
            indent += "    ";
            if (open(child)) {
                stack.push_back({child, 0});
                continue;
            }
        } else {
            const XMLElement* element = top.element;
            stack.pop_back();
            if (element->m_text.empty()) out += indent;
            out += "</";
            out += element->m_name;
            out += '>';
            if (stack.empty()) break;
        }
        indent.resize(indent.size() - 4);
        out += '\n';
    }
    return out;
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
        // A fresh node cannot make a loop, and the depth was checked before parsing.
        element->Link(built);
    }
}

bool XMLDocument::Load(const std::string& path) {
    std::vector<char> bytes;
    if (!Platform::ReadDataFile(path, bytes)) {
        m_errorId = TiXmlBase::TIXML_ERROR_OPENING_FILE;
        GetGameLog()->Warning("XML: can't open \"" + path + "\"");
        return false;
    }
    const bool utf8 = ReadsAsUtf8(std::string(bytes.data(), std::min<size_t>(bytes.size(), 4096)));
    std::string text = NormalizeLineBreaks(bytes);
    bytes = std::vector<char>();
    if (utf8) text = RepairUtf8(text);
    if (NestsDeeperThan(text, kMaxDepth)) {
        m_errorId = TiXmlBase::TIXML_ERROR;
        GetGameLog()->Error("XML error in \"" + path + "\": elements nested deeper than " + std::to_string(kMaxDepth));
        return false;
    }

    TiXmlDocument parsed;
    parsed.Parse(text.c_str(), nullptr, utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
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
    const std::string full = Platform::NormalizeSlashes(path);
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
