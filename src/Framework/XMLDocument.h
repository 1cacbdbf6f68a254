// A small in-memory XML tree: a document owns one root element; elements have a name, a text, an
// ordered list of attributes and an ordered list of children. Nodes are counted (RefCounted), so a
// node shared by two holders, a script among them, lives until both let go of it.
#pragma once

#include <string>
#include <vector>

#include "Framework/RefCountedPtr.h"

class TiXmlElement;
struct lua_State;

class XMLDocument {
public:
    class XMLAttribute : public RefCounted {
    public:
        XMLAttribute(const std::string& name, const std::string& value);
        ~XMLAttribute() override;

        // name="value", the value escaped so that the text reads back as it was.
        std::string GetString() const;

        std::string name;
        std::string value;
    };

    class XMLElement : public RefCounted {
    public:
        typedef std::vector<RefCountedPtr<XMLAttribute>> AttributeList;
        typedef std::vector<RefCountedPtr<XMLElement>> ElementList;

        explicit XMLElement(const std::string& name);
        ~XMLElement() override;

        const std::string& GetName() const { return m_name; }
        void SetName(const std::string& name) { m_name = name; }
        const std::string& GetText() const { return m_text; }
        void SetText(const std::string& text) { m_text = text; }

        const AttributeList& GetAttributeList() const { return m_attributes; }
        const ElementList& GetElementList() const { return m_children; }
        // Copies of the lists; the pointers are valid while this element holds them.
        std::vector<XMLAttribute*> GetAttributes() const;
        std::vector<XMLElement*> GetElements() const;

        // The first attribute of that name (case-sensitive), or null.
        RefCountedPtr<XMLAttribute> FindAttribute(const std::string& name) const;
        XMLAttribute* GetAttribute(const std::string& name) const;
        bool HasAttribute(const std::string& name) const;

        // Appends a new attribute; when one of that name exists, its value is replaced instead
        // (the parser refuses a file that names an attribute twice).
        void AddAttribute(const std::string& name, const std::string& value);
        // Appends the attribute, or puts it in the place of the one of the same name.
        void InsertAttribute(XMLAttribute* attribute);
        // Appends the child and counts it. An element cannot go into itself or into one of its
        // own descendants (the tree would have no end), nor where the tree would nest deeper
        // than Load reads: such a call is logged and refused.
        void AddElement(XMLElement* child);
        // True when element is this one or lies anywhere below it.
        bool Contains(const XMLElement* element) const;

        // The element's XML text, each child on a line of its own, indented four spaces deeper.
        std::string GetString(const std::string& indent) const;

    private:
        friend class XMLDocument;

        // Appends a child that the caller has checked, recording this element as its parent.
        void Link(const RefCountedPtr<XMLElement>& child);
        // Moves every child into out and forgets being their parent.
        void TakeChildren(ElementList& out);
        // Levels from the highest element above this one down to it (1 for a root).
        int LevelsAbove() const;
        // Levels from this element down to its deepest descendant (1 for a leaf); 0 when
        // element lies in the subtree, this one included.
        int LevelsBelowUnless(const XMLElement* element) const;

        std::string m_name;
        std::string m_text;
        AttributeList m_attributes;
        ElementList m_children;
        // The elements that hold this one as a child, once per link. Not counted: a parent
        // leaves this list when it lets go of the child.
        std::vector<XMLElement*> m_parents;
    };

    explicit XMLDocument(const std::string& rootName);
    virtual ~XMLDocument();
    XMLDocument(const XMLDocument&) = delete;
    XMLDocument& operator=(const XMLDocument&) = delete;

    XMLElement* GetRootElement() const { return m_root.get(); }
    // The parser's error identifier of the last Load, 0 when it succeeded.
    int GetErrorId() const { return m_errorId; }

    // Reads the file through the data-path resolver. On failure the error is logged, the error id
    // says why and the tree stays as it was.
    bool Load(const std::string& path);
    // Writes the root's XML text. A relative path is relative to the working folder, where Load
    // finds it; missing folders are made. The text goes to a temporary file in the same folder that is then
    // renamed over the old file, so a failed save leaves the old file whole; failures are logged.
    void Save(const std::string& path) const;

    // Deeper documents are refused by Load: the parser and the tree both recurse per level.
    static constexpr int kMaxDepth = 1000;

private:
    static void BuildElement(XMLElement* element, const TiXmlElement* parsed);

    RefCountedPtr<XMLElement> m_root;
    int m_errorId = 0;
};

// Text with &, < and > written as entity references; quote also escapes the double quote.
std::string EscapeXMLText(const std::string& text, bool quote);

// The script classes "RefCounted", "XMLElement", "XMLAttribute", "XMLDocument" and
// "vector_XMLElement".
void RegisterXMLBindings(lua_State* L);
