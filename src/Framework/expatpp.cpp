/*
 * Routes expat's callbacks through Guard to whichever handler is currently the parser's user data,
 * and carries handler exceptions past expat's frames. Nested handlers form a chain through
 * mParent: making a child moves the user data to it, and the end tag that closes its subtree
 * deletes it and moves the user data back. The chain shares the parser that the root owns and the
 * pending error kept there, so an error from a child still surfaces from XML_Parse.
 */
#include "Framework/expatpp.h"

#include <utility>

namespace {

expatpp* HandlerOf(void* userData) { return static_cast<expatpp*>(userData); }

}  // namespace

// Exceptions must never unwind through expat's C frames: they are caught here and thrown again
// from XML_Parse once expat has returned.
template <typename F>
void expatpp::Guard(void* userData, F&& call) {
    expatpp* handler = HandlerOf(userData);
    expatpp* root = handler->mRoot;
    if (root->mPendingError) return;  // expat may still deliver a few events after a stop
    try {
        call(handler);
    } catch (...) {
        root->mPendingError = std::current_exception();
        XML_StopParser(root->mParser, XML_FALSE);
    }
}

expatpp::expatpp(bool createParser) {
    if (!createParser) return;
    mParser = XML_ParserCreate(nullptr);
    // Without a parser the object can still be called: XML_Parse answers XML_STATUS_ERROR, the
    // error code is XML_ERROR_NO_MEMORY and the position is 0.
    if (!mParser) return;
    mOwnsParser = true;
    SetUserData(this);
    XML_SetElementHandler(mParser, StartElementCallback, EndElementCallback);
    XML_SetCharacterDataHandler(mParser, CharDataCallback);
    XML_SetProcessingInstructionHandler(mParser, ProcessingInstructionCallback);
    // With a default handler set this way, expat does not expand internal entities; their
    // references arrive in defaultHandler instead of charData.
    XML_SetDefaultHandler(mParser, DefaultHandlerCallback);
    XML_SetUnparsedEntityDeclHandler(mParser, UnparsedEntityDeclCallback);
    XML_SetNotationDeclHandler(mParser, NotationDeclCallback);
    XML_SetNotStandaloneHandler(mParser, NotStandaloneCallback);
    XML_SetNamespaceDeclHandler(mParser, StartNamespaceCallback, EndNamespaceCallback);
}

expatpp::~expatpp() {
    if (mOwnsParser && mParser) XML_ParserFree(mParser);
    mParser = nullptr;
}

void expatpp::startElement(const XML_Char*, const XML_Char**) {}
void expatpp::endElement(const XML_Char*) {}
void expatpp::charData(const XML_Char*, int) {}
void expatpp::processingInstruction(const XML_Char*, const XML_Char*) {}
void expatpp::defaultHandler(const XML_Char*, int) {}
int expatpp::notSelfContainedHandler() { return 0; }
void expatpp::unparsedEntityDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {}
void expatpp::notationDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}
void expatpp::startNamespace(const XML_Char*, const XML_Char*) {}
void expatpp::endNamespace(const XML_Char*) {}

XML_Status expatpp::XML_Parse(const char* s, int len, int isFinal) {
    if (!mParser) return XML_STATUS_ERROR;
    // Read before parsing, because a child handler on which this was called may be deleted by an
    // end tag; afterwards only the root is touched.
    expatpp* root = mRoot;
    XML_Status status = ::XML_Parse(mParser, s, len, isFinal);
    if (root->mPendingError) {
        std::exception_ptr error = std::move(root->mPendingError);
        // Emptied before the throw, or Guard would go on skipping callbacks and the next call
        // would throw the old error again.
        root->mPendingError = nullptr;
        std::rethrow_exception(error);
    }
    return status;
}

XML_Error expatpp::XML_GetErrorCode() const { return mParser ? ::XML_GetErrorCode(mParser) : XML_ERROR_NO_MEMORY; }

int expatpp::XML_GetCurrentLineNumber() const {
    return mParser ? static_cast<int>(::XML_GetCurrentLineNumber(mParser)) : 0;
}

int expatpp::XML_GetCurrentColumnNumber() const {
    return mParser ? static_cast<int>(::XML_GetCurrentColumnNumber(mParser)) : 0;
}

void expatpp::BorrowParser(expatpp* owner) {
    if (mOwnsParser && mParser) XML_ParserFree(mParser);
    mParser = owner->mParser;
    // Copies the owner's root, not the owner itself, so a grandchild points straight at the
    // handler that owns the parser.
    mRoot = owner->mRoot;
    mOwnsParser = false;
}

void expatpp::SetUserData(expatpp* handler) {
    if (mParser) XML_SetUserData(mParser, static_cast<void*>(handler));
}

void expatpp::InstallElementHandlers(XML_StartElementHandler start, XML_EndElementHandler end) {
    if (mParser) XML_SetElementHandler(mParser, start, end);
}

void expatpp::StartElementCallback(void* userData, const XML_Char* name, const XML_Char** atts) {
    Guard(userData, [&](expatpp* h) { h->startElement(name, atts); });
}

void expatpp::EndElementCallback(void* userData, const XML_Char* name) {
    Guard(userData, [&](expatpp* h) { h->endElement(name); });
}

void expatpp::CharDataCallback(void* userData, const XML_Char* s, int len) {
    Guard(userData, [&](expatpp* h) { h->charData(s, len); });
}

void expatpp::ProcessingInstructionCallback(void* userData, const XML_Char* target, const XML_Char* data) {
    Guard(userData, [&](expatpp* h) { h->processingInstruction(target, data); });
}

void expatpp::DefaultHandlerCallback(void* userData, const XML_Char* s, int len) {
    Guard(userData, [&](expatpp* h) { h->defaultHandler(s, len); });
}

int expatpp::NotStandaloneCallback(void* userData) {
    // The 0 stands when Guard skips the call or the handler throws, so expat ends the parse in
    // those cases too.
    int result = 0;
    Guard(userData, [&](expatpp* h) { result = h->notSelfContainedHandler(); });
    return result;
}

void expatpp::UnparsedEntityDeclCallback(void* userData, const XML_Char* entityName, const XML_Char* base,
                                         const XML_Char* systemId, const XML_Char* publicId,
                                         const XML_Char* notationName) {
    Guard(userData,
          [&](expatpp* h) { h->unparsedEntityDecl(entityName, base, systemId, publicId, notationName); });
}

void expatpp::NotationDeclCallback(void* userData, const XML_Char* notationName, const XML_Char* base,
                                   const XML_Char* systemId, const XML_Char* publicId) {
    Guard(userData, [&](expatpp* h) { h->notationDecl(notationName, base, systemId, publicId); });
}

void expatpp::StartNamespaceCallback(void* userData, const XML_Char* prefix, const XML_Char* uri) {
    Guard(userData, [&](expatpp* h) { h->startNamespace(prefix, uri); });
}

void expatpp::EndNamespaceCallback(void* userData, const XML_Char* prefix) {
    Guard(userData, [&](expatpp* h) { h->endNamespace(prefix); });
}

expatppNesting::expatppNesting() : expatpp(true) {
    // Replaces only the element pair set by the base constructor; the other callbacks go straight
    // to the current handler without touching mDepth.
    InstallElementHandlers(NestedStartElementCallback, NestedEndElementCallback);
}

// Must be made with new, since the end of the subtree or the owner's destructor deletes it. A null
// parent leaves the handler without a parser.
expatppNesting::expatppNesting(expatppNesting* parent) : expatpp(false), mParent(parent) {
    if (!parent) return;
    BorrowParser(parent);
    SetUserData(this);
}

expatppNesting::~expatppNesting() {
    // A parse that stopped inside a subtree leaves its child handlers in charge; the owner of the
    // parser takes them down with it.
    if (!OwnsParser() || !mParser) return;
    auto* current = static_cast<expatppNesting*>(HandlerOf(XML_GetUserData(mParser)));
    while (current && current != this) {
        expatppNesting* parent = current->mParent;
        // A child does not own the parser, so its own destructor returns at once and this loop
        // alone walks the chain.
        delete current;
        current = parent;
    }
    SetUserData(this);
}

void expatppNesting::NestedStartElementCallback(void* userData, const XML_Char* name, const XML_Char** atts) {
    Guard(userData, [&](expatpp* h) {
        auto* current = static_cast<expatppNesting*>(h);
        // Counted before the call, so a child made inside startElement leaves this element on the
        // parent's count and starts from 0 itself.
        current->mDepth++;
        current->startElement(name, atts);
    });
}

// Say element a holds element b and a child is made at a's start: the parent stands at 1, b takes
// the child to 1 and back to 0, and a's end finds 0, deletes the child and reaches the parent's
// endElement at depth 1. Children stacked at one element are removed in the same pass.
void expatppNesting::NestedEndElementCallback(void* userData, const XML_Char* name) {
    Guard(userData, [&](expatpp* h) {
        auto* current = static_cast<expatppNesting*>(h);
        // The element that was open when a child took over has ended: hand control back.
        while (current->mDepth == 0 && current->mParent) {
            expatppNesting* parent = current->mParent;
            parent->SetUserData(parent);
            delete current;
            current = parent;
        }
        current->endElement(name);
        current->mDepth--;
    });
}
