// The script classes of the XML document. Every node a script sees is held through its count
// (RefCountedPtr), never as a bare pointer, so a node stays valid for as long as a script keeps
// it, even after its tree has let go of it.
#include <luabind/intrusive_ptr_converter.hpp>
#include "Script/TrackedHolder.h"

#include "Framework/XMLDocument.h"

namespace {

typedef XMLDocument::XMLElement Element;
typedef XMLDocument::XMLAttribute Attribute;
typedef RefCountedPtr<Element> ElementRef;
typedef RefCountedPtr<Attribute> AttributeRef;
// "vector_XMLElement": the script's copy of a child list, counting what it holds.
typedef std::vector<ElementRef> ElementRefList;

// Registry key of the table that keeps the references AddRef takes, keyed weakly by the script
// value they were taken through: they last as long as the script holds that value.
char g_addedReferencesKey;

// Takes one more counted reference on the element, given back when the script value it was
// called on is collected. Answers the element, so calls can chain.
ElementRef AddRefElement(Element* element, lua_State* L) {
    ElementRef result(element);
    lua_pushlightuserdata(L, &g_addedReferencesKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushliteral(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushlightuserdata(L, &g_addedReferencesKey);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    // The self value's own list of references.
    lua_pushvalue(L, 1);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, 1);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    luabind::object(L, result).push(L);
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_pop(L, 2);
    return result;
}

void AddElement(Element* element, Element* child) { element->AddElement(child); }

// No script class lists attributes: the copy is a table indexed from 1, for ipairs.
luabind::object GetAttributes(const Element& element, lua_State* L) {
    luabind::object table = luabind::newtable(L);
    int index = 1;
    for (const AttributeRef& attribute : element.GetAttributeList()) table[index++] = attribute;
    return table;
}

AttributeRef GetAttribute(const Element& element, const std::string& name) { return element.FindAttribute(name); }

ElementRefList GetElements(const Element& element) {
    const Element::ElementList& children = element.GetElementList();
    return ElementRefList(children.begin(), children.end());
}

ElementRef GetRootElement(const XMLDocument& document) { return ElementRef(document.GetRootElement()); }

void ListPushBack(ElementRefList& list, Element* element) {
    if (element) list.push_back(ElementRef(element));
}

ElementRef ListGet(const ElementRefList& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return ElementRef();
    return list[static_cast<size_t>(index)];
}

int ListSize(const ElementRefList& list) { return static_cast<int>(list.size()); }

bool ListEmpty(const ElementRefList& list) { return list.empty(); }

void ListErase(ElementRefList& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    list.erase(list.begin() + index);
}

}  // namespace

void RegisterXMLBindings(lua_State* L) {
    using namespace luabind;
    module(L)[
        class_<RefCounted>("RefCounted"),
        class_<Element, bases<RefCounted>, ElementRef>("XMLElement")
            .def(constructor<const std::string&>())
            .def("AddRef", &AddRefElement)
            .def("GetName", &Element::GetName)
            .def("SetName", &Element::SetName)
            .def("AddElement", &AddElement)
            .def("AddAttribute", &Element::AddAttribute)
            .def("GetAttributes", &GetAttributes)
            .def("GetAttribute", &GetAttribute)
            .def("HasAttribute", &Element::HasAttribute)
            .def("GetElements", &GetElements)
            .def("GetString", &Element::GetString),
        class_<Attribute, AttributeRef>("XMLAttribute")
            .def(constructor<const std::string&, const std::string&>())
            .def("GetString", &Attribute::GetString)
            .def_readwrite("name", &Attribute::name)
            .def_readwrite("value", &Attribute::value),
        class_<XMLDocument>("XMLDocument")
            .def(constructor<const std::string&>())
            .def("GetRootElement", &GetRootElement)
            .def("Load", &XMLDocument::Load)
            .def("Save", &XMLDocument::Save)
            .def("GetErrorId", &XMLDocument::GetErrorId),
        class_<ElementRefList>("vector_XMLElement")
            .def("push_back", &ListPushBack)
            .def("get", &ListGet)
            .def("size", &ListSize)
            .def("empty", &ListEmpty)
            .def("erase", &ListErase)
    ];
}
