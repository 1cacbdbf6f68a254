// A thin class layer over the expat parser: one parser bound to a handler object, every expat
// callback forwarded to a virtual operation. expatppNesting lets a child handler take over a
// subtree and hand control back to its parent when that subtree ends.
#pragma once

#include <cstdint>
#include <exception>

#include <expat.h>

class expatpp {
public:
    // With createParser false no parser is made (a child handler borrows its parent's).
    explicit expatpp(bool createParser = true);
    virtual ~expatpp();

    virtual void startElement(const XML_Char* name, const XML_Char** atts);
    virtual void endElement(const XML_Char* name);
    // Not zero-terminated.
    virtual void charData(const XML_Char* s, int len);
    virtual void processingInstruction(const XML_Char* target, const XML_Char* data);
    virtual void defaultHandler(const XML_Char* s, int len);
    // 0 makes expat stop with an error on a document with external declarations.
    virtual int notSelfContainedHandler();
    virtual void unparsedEntityDecl(const XML_Char* entityName, const XML_Char* base, const XML_Char* systemId,
                                    const XML_Char* publicId, const XML_Char* notationName);
    virtual void notationDecl(const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                              const XML_Char* publicId);
    virtual void startNamespace(const XML_Char* prefix, const XML_Char* uri);
    virtual void endNamespace(const XML_Char* prefix);

    // Feeds one chunk. An exception thrown by a handler stops the parse inside expat and is
    // thrown again from here, after expat has returned.
    XML_Status XML_Parse(const char* s, int len, int isFinal);
    XML_Error XML_GetErrorCode() const;
    int XML_GetCurrentLineNumber() const;
    // Counted from 0, as expat does.
    int XML_GetCurrentColumnNumber() const;

    XML_Parser GetParser() const { return mParser; }

protected:
    bool OwnsParser() const { return mOwnsParser; }
    // Takes the parser of another handler without owning it.
    void BorrowParser(expatpp* owner);
    void SetUserData(expatpp* handler);
    void InstallElementHandlers(XML_StartElementHandler start, XML_EndElementHandler end);

    // Runs one handler call; an exception is caught, the parse stopped and the error kept for
    // XML_Parse to throw. Every callback after that is skipped.
    template <typename F>
    static void Guard(void* userData, F&& call);

    XML_Parser mParser = nullptr;

private:
    static void StartElementCallback(void* userData, const XML_Char* name, const XML_Char** atts);
    static void EndElementCallback(void* userData, const XML_Char* name);
    static void CharDataCallback(void* userData, const XML_Char* s, int len);
    static void ProcessingInstructionCallback(void* userData, const XML_Char* target, const XML_Char* data);
    static void DefaultHandlerCallback(void* userData, const XML_Char* s, int len);
    static int NotStandaloneCallback(void* userData);
    static void UnparsedEntityDeclCallback(void* userData, const XML_Char* entityName, const XML_Char* base,
                                           const XML_Char* systemId, const XML_Char* publicId,
                                           const XML_Char* notationName);
    static void NotationDeclCallback(void* userData, const XML_Char* notationName, const XML_Char* base,
                                     const XML_Char* systemId, const XML_Char* publicId);
    static void StartNamespaceCallback(void* userData, const XML_Char* prefix, const XML_Char* uri);
    static void EndNamespaceCallback(void* userData, const XML_Char* prefix);

    bool mOwnsParser = false;
    expatpp* mRoot = this;
    std::exception_ptr mPendingError;

    expatpp(const expatpp&) = delete;
    expatpp& operator=(const expatpp&) = delete;
};

class expatppNesting : public expatpp {
public:
    expatppNesting();
    // A child handler on the parent's parser: it becomes the parser's user data until the element
    // that was open when it was made ends; then it is deleted and the parent takes over again.
    explicit expatppNesting(expatppNesting* parent);
    ~expatppNesting() override;

    int GetDepth() const { return mDepth; }
    expatppNesting* GetParent() const { return mParent; }

protected:
    int32_t mDepth = 0;
    expatppNesting* mParent = nullptr;

private:
    static void NestedStartElementCallback(void* userData, const XML_Char* name, const XML_Char** atts);
    static void NestedEndElementCallback(void* userData, const XML_Char* name);
};
