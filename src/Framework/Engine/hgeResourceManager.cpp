/*
 * Reads resource scripts into descriptions and creates the described objects on first use. The
 * constructor parses the script and its includes, and each finished block goes through Define into
 * a table per kind and into one list in order of definition. A Get method finds the entry by name
 * and calls Load, which first loads the texture or sprite it depends on and remembers success or
 * failure. Free clears that memory, so the next request tries again. The manager owns what it
 * hands out, and a pointer ends with the Free or Purge of its resource.
 */
#include "Framework/Engine/hgeResourceManager.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Engine/hgeFont.h"
#include "Framework/Engine/hgeParticleSystem.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/Engine/hgeStringTable.h"
#include "Platform/System/DataPath.h"

namespace {

// Includes nest at most this deep; a deeper chain is surely a mistake.
const int kMaxIncludeDepth = 16;
// Includes per script, all files together: a script that names more is broken or hostile.
const int kMaxIncludes = 256;
// A broken script (a long line of stray characters, say) must not flood the log.
const int kMaxReportedErrors = 100;

// Script keywords match in any case.
bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Long names and values are cut in messages so that one line stays readable.
std::string Clip(const std::string& text) {
    const size_t kMax = 256;
    if (text.size() <= kMax) return text;
    return text.substr(0, kMax) + "...";
}

// Script text goes into messages through here or Clip, so a long value cannot stretch the log
// line.
std::string Quote(const std::string& text) { return "'" + Clip(text) + "'"; }

// CMD_UNUSED commands are recognised and their blocks checked for form, but nothing is stored for
// them.
enum CommandKind { CMD_KNOWN, CMD_UNUSED, CMD_UNKNOWN };

struct Command {
    const char* name;
    CommandKind kind;
    hgeResourceManager::ResourceKind resource;
};

// The resource kind counts only for CMD_KNOWN entries; in the others it merely fills the field. A
// new kind needs its line here as well as its cases in Load and Free.
const Command kCommands[] = {
    {"Resource", CMD_KNOWN, hgeResourceManager::RES_RESOURCE},
    {"Texture", CMD_KNOWN, hgeResourceManager::RES_TEXTURE},
    {"Sprite", CMD_KNOWN, hgeResourceManager::RES_SPRITE},
    {"Animation", CMD_KNOWN, hgeResourceManager::RES_ANIMATION},
    {"Font", CMD_KNOWN, hgeResourceManager::RES_FONT},
    {"Particle", CMD_KNOWN, hgeResourceManager::RES_PARTICLE},
    {"StringTable", CMD_KNOWN, hgeResourceManager::RES_STRINGTABLE},
    {"Sound", CMD_UNUSED, hgeResourceManager::RES_RESOURCE},
    {"Music", CMD_UNUSED, hgeResourceManager::RES_RESOURCE},
    {"Stream", CMD_UNUSED, hgeResourceManager::RES_RESOURCE},
    {"Target", CMD_UNUSED, hgeResourceManager::RES_RESOURCE},
    {"Distortion", CMD_UNUSED, hgeResourceManager::RES_RESOURCE},
};

// The reverse of the table, for messages; a kind that is not listed falls back to the general
// name.
const char* KindName(hgeResourceManager::ResourceKind kind) {
    for (const Command& c : kCommands)
        if (c.kind == CMD_KNOWN && c.resource == kind) return c.name;
    return "Resource";
}

const Command* FindCommand(const std::string& word) {
    for (const Command& c : kCommands)
        if (Same(word, c.name)) return &c;
    return nullptr;
}

// The whole text must be a number, so "1.5x" is refused. On failure out keeps its value, and
// callers rely on that to keep a default or inherited setting.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(text.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || value != value) return false;
    out = value;
    return true;
}

bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    // A long may be wider than 32 bits, so the int range is tested separately from ERANGE.
    if (*end != '\0' || errno == ERANGE || value < -2147483647L - 1 || value > 2147483647L) return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseBool(const std::string& text, bool& out) {
    if (Same(text, "true") || text == "1") {
        out = true;
        return true;
    }
    if (Same(text, "false") || text == "0") {
        out = false;
        return true;
    }
    return false;
}

// Hexadecimal with or without 0x, at most 8 digits. Short values fill from the right: FF0000
// becomes 00FF0000, which has alpha 0.
bool ParseColor(const std::string& text, DWORD& out) {
    std::string digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits = digits.substr(2);
    if (digits.empty() || digits.size() > 8) return false;
    for (char c : digits)
        if (!std::strchr("0123456789abcdefABCDEF", c)) return false;
    out = static_cast<DWORD>(std::strtoul(digits.c_str(), nullptr, 16));
    return true;
}

// A token as created is END, which is what the lexer returns, again and again, once the text is
// used up.
struct Token {
    enum Type { END, WORD, QUOTED, PUNCT } type = END;
    std::string text;
    int line = 0;
    // Lets the parser find its footing again at the next line after a fault.
    bool firstOnLine = false;
    bool IsAtom() const { return type == WORD || type == QUOTED; }
    bool Is(char c) const { return type == PUNCT && text.size() == 1 && text[0] == c; }
};

}  // namespace

// Reads one script file: a token stream with two tokens of look-ahead.
class hgeResourceManager::Parser {
public:
    // Keeps pointers into data, which must therefore stay allocated until Run has returned.
    Parser(hgeResourceManager& owner, const std::string& script, const char* data, size_t size, int depth)
        : m_owner(owner), m_script(script), m_p(data), m_end(data + size), m_depth(depth) {}

    // ParseCommand takes at least one token each time, so the loop comes to an end on any input.
    void Run() {
        while (Peek().type != Token::END) ParseCommand();
    }

private:
    // The count belongs to one parser and so to one script file; an included file starts again at
    // 0. The message that reaches the limit says that the rest is silent.
    void Error(int line, const std::string& message) {
        ++m_errors;
        if (m_errors > kMaxReportedErrors) return;
        std::string text = "Resource script " + m_script + ", line " + std::to_string(line) + ": " + message;
        if (m_errors == kMaxReportedErrors) text += " (further errors in this script are not reported)";
        m_owner.Log(text);
    }

    std::string Origin(int line) const { return m_script + ", line " + std::to_string(line); }

    // Skips blanks and comments, then takes one token. Each pass that finds text consumes at least
    // one character.
    Token Lex() {
        Token t;
        for (;;) {
            while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n' || *m_p == '\f' ||
                                   *m_p == '\v')) {
                if (*m_p == '\n') ++m_line;
                ++m_p;
            }
            // A semicolon starts a comment up to the end of the line. The line feed itself is left
            // to the loop above, which counts it.
            if (m_p < m_end && *m_p == ';') {
                while (m_p < m_end && *m_p != '\n') ++m_p;
                continue;
            }
            break;
        }
        t.line = m_line;
        // Compared with the line of the token read just before, so this depends on tokens being
        // read strictly in order.
        t.firstOnLine = t.line != m_lastLexLine;
        m_lastLexLine = t.line;
        if (m_p >= m_end) return t;
        char c = *m_p;
        // strchr also finds the terminating zero, so a zero byte in the data becomes a PUNCT token
        // here. The word loop below stops at one for the same reason.
        if (std::strchr("{}=:,", c)) {
            t.type = Token::PUNCT;
            t.text.assign(1, c);
            ++m_p;
        } else if (c == '"') {
            t.type = Token::QUOTED;
            ++m_p;
            const char* start = m_p;
            while (m_p < m_end && *m_p != '"' && *m_p != '\n') ++m_p;
            // Quoted text has no escapes and cannot run over a line end, so a forgotten quote
            // spoils one line and not the rest of the script.
            t.text.assign(start, m_p);
            if (m_p < m_end && *m_p == '"') {
                ++m_p;
            } else {
                // In a file with CR LF line ends the CR would otherwise become part of the text.
                if (!t.text.empty() && t.text.back() == '\r') t.text.pop_back();
                Error(t.line, "the text " + Quote(t.text) + " has no closing quote");
            }
        } else {
            t.type = Token::WORD;
            const char* start = m_p;
            while (m_p < m_end && !std::strchr(" \t\r\n\f\v{}=:,;\"", *m_p)) ++m_p;
            t.text.assign(start, m_p);
        }
        return t;
    }

    // The reference holds until Next takes that token away; peeking further does not disturb it.
    const Token& Peek(size_t ahead = 0) {
        while (m_ahead.size() <= ahead) m_ahead.push_back(Lex());
        return m_ahead[ahead];
    }

    Token Next() {
        // Makes sure the queue has a token to take.
        Peek();
        Token t = std::move(m_ahead.front());
        m_ahead.pop_front();
        return t;
    }

    // To be called with the opening brace already taken, hence the count of 1. Braces inside
    // quotes are QUOTED tokens and do not count.
    void SkipBlock() {
        int nesting = 1;
        for (;;) {
            Token t = Next();
            if (t.type == Token::END) return;
            if (t.Is('{')) ++nesting;
            if (t.Is('}') && --nesting == 0) return;
        }
    }

    // After a fault: whatever else stands on the line (with any block that opens there) goes.
    void SkipRestOfLine() {
        // Stops in front of the first token of a new line, so the next command or parameter is
        // read normally.
        while (Peek().type != Token::END && !Peek().firstOnLine) {
            if (Next().Is('{')) SkipBlock();
        }
    }

    // Handles one command with its header and block. After a fault it skips just enough to go on
    // with the next command, so one mistake does not cost the rest of the script.
    void ParseCommand() {
        Token cmd = Next();
        if (cmd.type != Token::WORD) {
            Error(cmd.line, "unexpected " + Quote(cmd.text));
            if (cmd.Is('{')) SkipBlock();
            SkipRestOfLine();
            return;
        }
        if (Same(cmd.text, "Include")) {
            if (Peek().IsAtom() && Peek().line == cmd.line) {
                Token file = Next();
                // The included file is read completely before the next line here, so its
                // definitions can serve as bases further down.
                m_owner.ParseScript(file.text, m_depth + 1);
            } else {
                Error(cmd.line, "Include without a file name");
            }
            return;
        }

        // An unknown command is still read up to its block, so that the block can be skipped as a
        // whole.
        const Command* command = FindCommand(cmd.text);
        if (!command) Error(cmd.line, "unknown command " + Quote(cmd.text));

        Description desc;
        if (command && command->kind == CMD_KNOWN) {
            desc.kind = command->resource;
            // The default differs for animations; it is set before a base is copied, so the base's
            // mode wins.
            if (desc.kind == RES_ANIMATION) desc.mode = HGEANIM_FWD | HGEANIM_LOOP;
        }
        // The name and the base stand on the command's line; the block may open on the next.
        if (Peek().IsAtom() && Peek().line == cmd.line) {
            desc.name = Next().text;
        } else if (command) {
            Error(cmd.line, std::string(command->name) + " without a name");
        }
        std::string baseName;
        int baseLine = cmd.line;
        if (Peek().Is(':') && Peek().line == cmd.line) {
            baseLine = Next().line;
            if (Peek().IsAtom() && Peek().line == baseLine)
                baseName = Next().text;
            else
                Error(baseLine, "no base name after ':'");
        }
        // A missing block defines nothing, even when name and base are correct.
        if (!Peek().Is('{')) {
            if (command) Error(cmd.line, "no '{' after " + std::string(command->name) + " " + Quote(desc.name));
            SkipRestOfLine();
            return;
        }
        int openLine = Next().line;
        if (!command) {
            // Parameters of an unknown command raise no errors of their own.
            SkipBlock();
            return;
        }
        const bool used = command->kind == CMD_KNOWN;

        if (used && !baseName.empty()) {
            // Only a resource of the same kind that is already defined can be a base. Its settings
            // are copied, and the block then overrides them one by one. With a missing base the
            // block goes on from the defaults.
            if (const Description* base = m_owner.FindDescription(desc.kind, baseName)) {
                std::string name = desc.name;
                desc = *base;
                desc.name = name;
            } else {
                Error(baseLine, "the base " + Quote(baseName) + " of " + command->name + " " + Quote(desc.name) +
                                    " does not exist");
            }
        }
        // Set after the copy, which brought along the origin of the base.
        desc.origin = Origin(cmd.line);

        ParseBlock(desc, *command, openLine);

        if (!used) {
            m_owner.Log("Resource script " + desc.origin + ": " + command->name + " " + Quote(desc.name) +
                        " is not used by this game");
            return;
        }
        // Without a name no Get method could find it; the fault is already in the log.
        if (desc.name.empty()) return;
        m_owner.Define(desc);
    }

    // Reads parameters up to the closing brace. A faulty one is reported and left out, and the
    // resource is still defined with the others.
    void ParseBlock(Description& desc, const Command& command, int openLine) {
        for (;;) {
            // A reference into the look-ahead queue: the messages below use it before Next removes
            // the token.
            const Token& t = Peek();
            if (t.type == Token::END) {
                Error(openLine, "the block of " + std::string(command.name) + " " + Quote(desc.name) +
                                    " is not closed");
                return;
            }
            if (t.Is('}')) {
                Next();
                return;
            }
            if (t.type != Token::WORD) {
                Error(t.line, "unexpected " + Quote(t.text));
                Next();
                continue;
            }
            // The second token of look-ahead separates a parameter from a stray word before
            // anything is taken.
            if (!Peek(1).Is('=')) {
                // A command at the start of a line means the block above it lost its '}'.
                if (t.firstOnLine && (FindCommand(t.text) || Same(t.text, "Include"))) {
                    Error(openLine, "the block of " + std::string(command.name) + " " + Quote(desc.name) +
                                        " is not closed");
                    // The command is left in the queue, so ParseCommand reads it next, and the
                    // unclosed resource keeps what it has so far.
                    return;
                }
                Error(t.line, "no '=' after " + Quote(t.text));
                Next();
                continue;
            }
            Token key = Next();
            int equalsLine = Next().line;
            std::vector<std::string> values;
            // The first value must stand on the line of the '='. After an empty "z =" the name on
            // the next line is thus not taken for a value. After a comma the list may go on in the
            // next line.
            if (Peek().IsAtom() && Peek().line == equalsLine) {
                values.push_back(Next().text);
                while (Peek().Is(',')) {
                    int commaLine = Next().line;
                    if (!Peek().IsAtom()) {
                        Error(commaLine, "a value is missing after ',' in " + Quote(key.text));
                        break;
                    }
                    values.push_back(Next().text);
                }
            }
            if (values.empty()) {
                Error(key.line, "no value for " + Quote(key.text));
                // Nothing is applied, so the default or inherited setting stays.
                continue;
            }
            // Unused commands have the form of their parameters checked but not the names or
            // values.
            if (command.kind == CMD_KNOWN) Apply(desc, key, values);
        }
    }

    void BadValue(const Token& key, const std::vector<std::string>& values) {
        std::string joined;
        for (size_t i = 0; i < values.size(); ++i) joined += (i ? "," : "") + values[i];
        Error(key.line, "bad value " + Quote(joined) + " for " + Quote(key.text));
    }

    // Wants exactly count numbers. A failure halfway has already written the earlier ones, so
    // callers pass a local array and copy it on success.
    bool Floats(const std::vector<std::string>& values, size_t count, float* out) {
        if (values.size() != count) return false;
        for (size_t i = 0; i < count; ++i)
            if (!ParseFloat(values[i], out[i])) return false;
        return true;
    }

    bool Single(const Token& key, const std::vector<std::string>& values) {
        if (values.size() == 1) return true;
        BadValue(key, values);
        return false;
    }

    // Puts one parameter into the description. The key must fit the kind, and a bad value is
    // reported and leaves the setting as it was. When a key is repeated, the last good value
    // stays.
    void Apply(Description& desc, const Token& key, const std::vector<std::string>& values) {
        const std::string& k = key.text;
        const ResourceKind kind = desc.kind;
        const bool spriteLike = kind == RES_SPRITE || kind == RES_ANIMATION;
        // Sprites and animations draw from a texture resource, so a file name is an unknown
        // parameter for them.
        const bool hasFile = kind != RES_SPRITE && kind != RES_ANIMATION;

        if (Same(k, "resgroup")) {
            int group = 0;
            if (values.size() == 1 && ParseInt(values[0], group))
                desc.resgroup = group;
            else
                BadValue(key, values);
        } else if (hasFile && Same(k, "filename")) {
            if (Single(key, values)) desc.filename = values[0];
        } else if (kind == RES_TEXTURE && Same(k, "mipmap")) {
            if (values.size() != 1 || !ParseBool(values[0], desc.mipmap)) BadValue(key, values);
        } else if (spriteLike && Same(k, "texture")) {
            if (Single(key, values)) desc.texture = values[0];
        } else if (spriteLike && Same(k, "rect")) {
            float r[4];
            if (Floats(values, 4, r)) {
                std::memcpy(desc.rect, r, sizeof r);
                desc.hasRect = true;
            } else {
                BadValue(key, values);
            }
        } else if (spriteLike && Same(k, "hotspot")) {
            float h[2];
            if (Floats(values, 2, h)) {
                desc.hotX = h[0];
                desc.hotY = h[1];
            } else {
                BadValue(key, values);
            }
        } else if (spriteLike && Same(k, "blendmode")) {
            // A value names the whole mode; what it leaves out takes the default.
            int blend = BLEND_DEFAULT;
            bool ok = values.size() <= 3;
            // The words apply from left to right, so of two opposite ones the later wins. One
            // unknown word discards the whole value.
            for (const std::string& v : values) {
                if (Same(v, "COLORMUL")) blend &= ~BLEND_COLORADD;
                else if (Same(v, "COLORADD")) blend |= BLEND_COLORADD;
                else if (Same(v, "ALPHABLEND")) blend |= BLEND_ALPHABLEND;
                else if (Same(v, "ALPHAADD")) blend &= ~BLEND_ALPHABLEND;
                else if (Same(v, "ZWRITE")) blend |= BLEND_ZWRITE;
                else if (Same(v, "NOZWRITE")) blend &= ~BLEND_ZWRITE;
                else ok = false;
            }
            if (ok)
                desc.blend = blend;
            else
                BadValue(key, values);
        } else if (spriteLike && Same(k, "color")) {
            if (values.size() != 1 || !ParseColor(values[0], desc.color)) BadValue(key, values);
        } else if (spriteLike && Same(k, "z")) {
            if (values.size() != 1 || !ParseFloat(values[0], desc.z)) BadValue(key, values);
        } else if (spriteLike && Same(k, "flip")) {
            bool x = false, y = false;
            if (values.size() == 2 && ParseBool(values[0], x) && ParseBool(values[1], y)) {
                desc.flipX = x;
                desc.flipY = y;
            } else {
                BadValue(key, values);
            }
        } else if (kind == RES_ANIMATION && Same(k, "frames")) {
            int frames = 0;
            // At least one frame, so an animation from a script has a frame to show.
            if (values.size() == 1 && ParseInt(values[0], frames) && frames >= 1)
                desc.frames = frames;
            else
                BadValue(key, values);
        } else if (kind == RES_ANIMATION && Same(k, "fps")) {
            float fps = 0;
            // The animation keeps 1 / fps as its period, which 0 would make infinite.
            if (values.size() == 1 && ParseFloat(values[0], fps) && fps > 0)
                desc.fps = fps;
            else
                BadValue(key, values);
        } else if (kind == RES_ANIMATION && Same(k, "mode")) {
            // Starts from the default and not from an inherited mode. A reversed base with "mode =
            // PINGPONG" gives 4 | 2 = 6: forward, looping and ping-pong.
            int mode = HGEANIM_FWD | HGEANIM_LOOP;
            bool ok = values.size() <= 3;
            for (const std::string& v : values) {
                if (Same(v, "FORWARD")) mode &= ~HGEANIM_REV;
                else if (Same(v, "REVERSE")) mode |= HGEANIM_REV;
                else if (Same(v, "LOOP")) mode |= HGEANIM_LOOP;
                else if (Same(v, "NOLOOP")) mode &= ~HGEANIM_LOOP;
                else if (Same(v, "PINGPONG")) mode |= HGEANIM_PINGPONG;
                else if (Same(v, "NOPINGPONG")) mode &= ~HGEANIM_PINGPONG;
                else ok = false;
            }
            if (ok)
                desc.mode = mode;
            else
                BadValue(key, values);
        } else if (kind == RES_PARTICLE && Same(k, "sprite")) {
            if (Single(key, values)) desc.sprite = values[0];
        } else {
            Error(key.line, "unknown parameter " + Quote(k) + " of " + KindName(kind) + " " + Quote(desc.name));
        }
    }

    hgeResourceManager& m_owner;
    std::string m_script;
    const char* m_p;
    const char* m_end;
    int m_depth;
    int m_line = 1;
    // Lines count from 1, so 0 makes the very first token the first on its line.
    int m_lastLexLine = 0;
    int m_errors = 0;
    std::deque<Token> m_ahead;  // a deque: peeking further keeps earlier references valid
};

// Only reads the descriptions; nothing is loaded until a Get method or Precache asks. Without a
// script name the manager stays empty.
hgeResourceManager::hgeResourceManager(const char* scriptname) : m_hge(hgeCreate(HGE_VERSION)) {
    if (scriptname && *scriptname) {
        ParseScript(scriptname, 0);
    }
}

hgeResourceManager::~hgeResourceManager() {
    // Before the release, because freeing still goes through m_hge.
    Purge(0);
    m_hge->Release();
}

// The message is passed as an argument, so percent signs from a script are not taken for format
// codes.
void hgeResourceManager::Log(const std::string& message) { m_hge->System_Log("%s", message.c_str()); }

// A file is known by its device and inode, whatever spelling, case or link names it.
bool hgeResourceManager::Identify(const std::string& scriptname, FileId& id) {
    std::string resolved;
    struct stat st;
    if (!Platform::ResolveDataPath(scriptname, resolved) || stat(resolved.c_str(), &st) != 0) return false;
    id = FileId(st.st_dev, st.st_ino);
    return true;
}

// Refuses an include by number, by depth or because the file was seen before, and otherwise loads
// and parses it. The counts come first, as they need no access to the file.
void hgeResourceManager::ParseScript(const std::string& scriptname, int depth) {
    if (depth > 0 && ++m_includeCount > kMaxIncludes) {
        // Only the first include over the limit is logged; the ones after it are dropped silently.
        if (m_includeCount == kMaxIncludes + 1)
            Log("Resource script: more than " + std::to_string(kMaxIncludes) + " includes; " + Clip(scriptname) +
                " and the includes after it are skipped.");
        return;
    }
    if (depth > kMaxIncludeDepth) {
        Log("Resource script " + Clip(scriptname) + " is included too deeply; it is skipped.");
        return;
    }
    // A script that cannot be identified cannot be read either; the load below says so.
    FileId id;
    const bool known = Identify(scriptname, id);
    if (known) {
        // Tested before the set of read files, which holds the open ones too, so that a circle
        // gets its own message.
        for (const FileId& open : m_includeStack) {
            if (open == id) {
                Log("Resource script " + Clip(scriptname) + " includes itself; the include is skipped.");
                return;
            }
        }
        // Each file is read once: reading it again would only define its resources twice.
        if (m_scriptsRead.count(id)) {
            Log("Resource script " + Clip(scriptname) + " is included already; the include is skipped.");
            return;
        }
    }
    DWORD size = 0;
    void* data = m_hge->Resource_Load(scriptname.c_str(), &size);
    if (!data) {
        Log("Resource script " + Clip(scriptname) + " can't be opened.");
        // Only a missing main script makes Precache fail; a missing include is just logged.
        if (depth == 0) m_scriptFailed = true;
        return;
    }
    if (known) {
        // Entered before parsing, so that includes inside this very file already see it.
        m_scriptsRead.insert(id);
        m_includeStack.push_back(id);
    }
    Parser parser(*this, scriptname, static_cast<const char*>(data), size, depth);
    parser.Run();
    if (known) m_includeStack.pop_back();
    // Only now, since the parser read directly from this memory.
    m_hge->Resource_Free(data);
}

const hgeResourceManager::Description* hgeResourceManager::FindDescription(ResourceKind kind,
                                                                           const std::string& name) const {
    if (kind < 0 || kind >= RES_KIND_COUNT) return nullptr;
    auto it = m_resources[kind].find(name);
    return it == m_resources[kind].end() ? nullptr : &it->second->desc;
}

// The first definition of a name within a kind wins; the same name may be used again for another
// kind.
void hgeResourceManager::Define(const Description& desc) {
    auto& table = m_resources[desc.kind];
    auto it = table.find(desc.name);
    if (it != table.end()) {
        Log("Resource script " + desc.origin + ": " + KindName(desc.kind) + " " + Quote(desc.name) +
            " is already defined at " + it->second->desc.origin + "; this one is ignored.");
        return;
    }
    std::unique_ptr<Resource> res(new Resource);
    res->desc = desc;
    // The list borrows the pointer and the table owns the resource. The object stays in place when
    // the pointer moves into the table.
    m_order.push_back(res.get());
    table.emplace(desc.name, std::move(res));
}

hgeResourceManager::Resource* hgeResourceManager::Find(ResourceKind kind, const char* name) {
    if (!name) return nullptr;
    auto it = m_resources[kind].find(name);
    return it == m_resources[kind].end() ? nullptr : it->second.get();
}

// Tries once and keeps the result. A failure is remembered too, so a resource asked for in every
// frame does not fill the log. Breaking out of the switch without setting loaded counts as a
// failure.
bool hgeResourceManager::Load(Resource& res) {
    if (res.loaded) return true;
    if (res.failed) return false;
    const Description& d = res.desc;
    const std::string what = std::string(KindName(d.kind)) + " " + Quote(d.name) + " (" + d.origin + ")";
    switch (d.kind) {
        case RES_RESOURCE: {
            DWORD size = 0;
            res.data = d.filename.empty() ? nullptr : m_hge->Resource_Load(d.filename.c_str(), &size);
            if (!res.data) Log("Resource manager: can't load " + what + " from " + Quote(d.filename) + ".");
            res.loaded = res.data != nullptr;
            break;
        }
        case RES_TEXTURE:
            res.texture = d.filename.empty() ? 0 : m_hge->Texture_Load(d.filename.c_str(), 0, d.mipmap);
            if (!res.texture) Log("Resource manager: can't load " + what + " from " + Quote(d.filename) + ".");
            res.loaded = res.texture != 0;
            break;
        case RES_SPRITE:
        case RES_ANIMATION: {
            HTEXTURE tex = 0;
            // A sprite or animation may go without a texture; then it gets handle 0.
            if (!d.texture.empty()) {
                Resource* texture = Find(RES_TEXTURE, d.texture.c_str());
                if (!texture) {
                    Log("Resource manager: the texture " + Quote(d.texture) + " of " + what + " does not exist.");
                    break;
                }
                // Loads the texture on demand, whatever its group. Dependencies run only from
                // particle to sprite to texture, so the recursion cannot circle.
                if (!Load(*texture)) {
                    Log("Resource manager: the texture " + Quote(d.texture) + " of " + what + " failed to load.");
                    break;
                }
                tex = texture->texture;
            }
            float x = d.rect[0], y = d.rect[1], w = d.rect[2], h = d.rect[3];
            if (!d.hasRect) {
                // Without a rectangle the frame is the whole image.
                x = y = 0;
                w = tex ? static_cast<float>(m_hge->Texture_GetWidth(tex, true)) : 0;
                h = tex ? static_cast<float>(m_hge->Texture_GetHeight(tex, true)) : 0;
            }
            if (d.kind == RES_SPRITE) {
                hgeSprite* sprite = new hgeSprite(tex, x, y, w, h);
                sprite->SetHotSpot(d.hotX, d.hotY);
                sprite->SetBlendMode(d.blend);
                sprite->SetColor(d.color);
                sprite->SetZ(d.z);
                sprite->SetFlip(d.flipX, d.flipY);
                res.sprite = sprite;
            } else {
                hgeAnimation* anim = new hgeAnimation(tex, d.frames, d.fps, x, y, w, h);
                anim->SetHotSpot(d.hotX, d.hotY);
                anim->SetBlendMode(d.blend);
                anim->SetColor(d.color);
                anim->SetZ(d.z);
                anim->SetFlip(d.flipX, d.flipY);
                // SetMode also rewinds, so a reversed animation starts at its last frame.
                anim->SetMode(d.mode);
                res.animation = anim;
            }
            res.loaded = true;
            break;
        }
        case RES_STRINGTABLE:
            if (d.filename.empty()) {
                Log("Resource manager: " + what + " has no file name.");
                break;
            }
            res.table = new hgeStringTable(d.filename.c_str());
            res.loaded = true;
            break;
        case RES_FONT:
            if (d.filename.empty()) {
                Log("Resource manager: " + what + " has no file name.");
                break;
            }
            // A description that cannot be read gives a font without glyphs (the loader logs it).
            res.font = new hgeFont(d.filename.c_str(), d.mipmap);
            res.loaded = true;
            break;
        case RES_PARTICLE: {
            if (d.filename.empty()) {
                Log("Resource manager: " + what + " has no file name.");
                break;
            }
            // Without its sprite a system would draw nothing at all; that is a fault of the script.
            Resource* sprite = d.sprite.empty() ? nullptr : Find(RES_SPRITE, d.sprite.c_str());
            if (!sprite) {
                Log("Resource manager: the sprite " + Quote(d.sprite) + " of " + what + " does not exist.");
                break;
            }
            // The system keeps a plain pointer to the sprite, so the sprite has to exist first.
            if (!Load(*sprite)) {
                Log("Resource manager: the sprite " + Quote(d.sprite) + " of " + what + " failed to load.");
                break;
            }
            // A file that cannot be read gives a system that never emits (the system logs it).
            res.particles = new hgeParticleSystem(d.filename.c_str(), sprite->sprite);
            res.loaded = true;
            break;
        }
        case RES_KIND_COUNT:
            return false;
    }
    // Makes the next call return at once, until Free clears the mark.
    res.failed = !res.loaded;
    return res.loaded;
}

// Returns the entry to its state before loading; the description stays. Calling it for an entry
// that is not loaded only clears the failure mark, which allows a new attempt.
void hgeResourceManager::Free(Resource& res) {
    // The particle systems drawn with a sprite go with it; they load again on use.
    if (res.loaded && res.desc.kind == RES_SPRITE) {
        for (auto& entry : m_resources[RES_PARTICLE])
            if (entry.second->loaded && entry.second->desc.sprite == res.desc.name) Free(*entry.second);
    }
    if (res.loaded) {
        switch (res.desc.kind) {
            case RES_RESOURCE:
                m_hge->Resource_Free(res.data);
                break;
            case RES_TEXTURE:
                m_hge->Texture_Free(res.texture);
                break;
            case RES_SPRITE:
                delete res.sprite;
                break;
            case RES_ANIMATION:
                delete res.animation;
                break;
            case RES_STRINGTABLE:
                delete res.table;
                break;
            case RES_FONT:
                delete res.font;
                break;
            case RES_PARTICLE:
                delete res.particles;
                break;
            case RES_KIND_COUNT:
                break;
        }
    }
    res.loaded = false;
    res.failed = false;
    res.texture = 0;
    res.sprite = nullptr;
    res.animation = nullptr;
    res.table = nullptr;
    res.font = nullptr;
    res.particles = nullptr;
    res.data = nullptr;
}

// Loads one group, or everything for group 0. It goes on after a failure, so all faults show up in
// the log in one run, and the result tells whether everything loaded.
bool hgeResourceManager::Precache(int groupid) {
    bool ok = !m_scriptFailed;
    for (Resource* res : m_order) {
        if (groupid != 0 && res->desc.resgroup != groupid) continue;
        if (!Load(*res)) ok = false;
    }
    return ok;
}

// Frees one group, or everything for group 0. A particle system already freed along with its
// sprite may come up again here, which does nothing more.
void hgeResourceManager::Purge(int groupid) {
    // Textures last: sprites and animations of the group still point at them.
    for (int pass = 0; pass < 2; ++pass) {
        for (Resource* res : m_order) {
            if (groupid != 0 && res->desc.resgroup != groupid) continue;
            if ((res->desc.kind == RES_TEXTURE) == (pass == 1)) Free(*res);
        }
    }
}

// Null for an unknown name and for a failed load alike. The memory stays with the manager, and the
// caller must not free it.
void* hgeResourceManager::GetResource(const char* name) {
    Resource* res = Find(RES_RESOURCE, name);
    return res && Load(*res) ? res->data : nullptr;
}

HTEXTURE hgeResourceManager::GetTexture(const char* name) {
    Resource* res = Find(RES_TEXTURE, name);
    return res && Load(*res) ? res->texture : 0;
}

hgeSprite* hgeResourceManager::GetSprite(const char* name) {
    Resource* res = Find(RES_SPRITE, name);
    return res && Load(*res) ? res->sprite : nullptr;
}

// Callers asking for the same name share one object, including its current frame and mode.
hgeAnimation* hgeResourceManager::GetAnimation(const char* name) {
    Resource* res = Find(RES_ANIMATION, name);
    return res && Load(*res) ? res->animation : nullptr;
}

hgeStringTable* hgeResourceManager::GetStringTable(const char* name) {
    Resource* res = Find(RES_STRINGTABLE, name);
    return res && Load(*res) ? res->table : nullptr;
}

hgeFont* hgeResourceManager::GetFont(const char* name) {
    Resource* res = Find(RES_FONT, name);
    return res && Load(*res) ? res->font : nullptr;
}

bool hgeResourceManager::HoldsAnimation(const hgeAnimation* animation) const {
    // Entries that are not loaded hold a null pointer, so null would otherwise match them.
    if (!animation) return false;
    for (const auto& entry : m_resources[RES_ANIMATION])
        if (entry.second->animation == animation) return true;
    return false;
}

// The system is shared by name as well, and freeing its sprite deletes it. A pointer kept across a
// Purge has to be fetched again.
hgeParticleSystem* hgeResourceManager::GetParticleSystem(const char* name) {
    Resource* res = Find(RES_PARTICLE, name);
    return res && Load(*res) ? res->particles : nullptr;
}
