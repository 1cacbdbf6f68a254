/*
 * Builds the log page as text and keeps it on disk in step with each row. WriteHeader reads the
 * old page, cuts out the runs to keep, adds the new run block and replaces the file; after that
 * each message goes through WriteRow and BuildRow to WriteRowToFile, which puts it where the
 * footer stood and writes the footer again. Rows that come while the path is empty wait in
 * m_pending until WriteHeader takes them. KeptPart finds its way by counting lines, so the line
 * feeds in Head, Footer, BuildRow and BuildRunBlock are part of the format.
 */
#include "Framework/GameLog.h"

#include <cstdio>

#include "Framework/SystemReport.h"

namespace {

// KeptPart counts runs by this text, so it must match the wording in BuildRunBlock letter for
// letter.
const char kComputerNameMark[] = "Computername:";
// The number of line feeds in Head; a change to that text must change this too, or kept pages gain
// or lose lines at the top.
const int kHeadLines = 7;
const int kRunsKept = 5;

std::string Separator() { return std::string(224, '-'); }

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// The whole file with CR LF pairs turned into LF (files written on Windows read the same).
bool ReadWholeFile(const std::string& path, std::string& text) {
    // Binary mode, so the loop below does the line end conversion itself on every platform. A CR
    // without an LF after it is kept.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string raw;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) raw.append(buf, n);
    std::fclose(f);
    text.clear();
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text += raw[i];
    }
    return true;
}

// Lines cut after each line feed, which stays with its line; the rest is the last line.
std::vector<std::string> CutLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl + 1 - start));
        start = nl + 1;
    }
    return lines;
}

// The part of the previous page to keep: the last five runs, without head and footer.
std::string KeptPart(const std::string& oldText) {
    if (oldText.find(kComputerNameMark) == std::string::npos) return std::string();
    std::vector<std::string> lines = CutLines(oldText);
    const int count = static_cast<int>(lines.size());
    // Head, at least one line of content and the footer line: with fewer than 9 lines there is
    // nothing to keep.
    if (count < kHeadLines + 2) return std::string();
    int start = kHeadLines;
    int found = 0;
    // Walks from the newest run back. The footer has no line feed and so is the last line, count -
    // 1; starting at count - 2 leaves it out. With only three runs on the page found stops at 3,
    // start stays at 7 and everything after the head is kept.
    for (int i = count - 2; i >= kHeadLines; --i) {
        if (lines[i].find(kComputerNameMark) == std::string::npos) continue;
        if (++found == kRunsKept) {
            // Two lines above the mark is the TR line that opens its table row, so the kept text
            // begins at a row boundary.
            start = i - 2;
            break;
        }
    }
    std::string kept;
    for (int i = start; i <= count - 2; ++i) kept += lines[i];
    return kept;
}

bool WriteAll(FILE* f, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

}  // namespace

CGameLog::CGameLog() {}
CGameLog::~CGameLog() {}

std::string CGameLog::Head() {
    return "<html>\n<head>\n<title>Game log</title></head>\n<body>\n\t\t<P><FONT face=\"Arial\" "
           "color=\"#999999\">\n\t\t\t<TABLE id=\"Table1\" cellSpacing=\"0\" cellPadding=\"0\" "
           "border=\"0\">\n\t\t\t\t<TBODY>\n";
}

// Must stay free of line feeds: KeptPart drops exactly one line for it, and WriteRowToFile
// compares it byte for byte with the end of the file.
std::string CGameLog::Footer() {
    return "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";
}

std::string CGameLog::InfoLabel() { return "\t\t<STRONG><FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>"; }
std::string CGameLog::DebugLabel() { return "\t\t<STRONG><FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>"; }
std::string CGameLog::ErrorLabel() { return "\t\t<STRONG><FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>"; }
std::string CGameLog::WarningLabel() { return "\t\t<STRONG><FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG></FONT>"; }

// The row ends with a line feed, which keeps the footer written after it on a line of its own.
std::string CGameLog::BuildRow(const std::string& row, const std::tm& t) {
    std::string out =
        "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n";
    out += TwoDigits(t.tm_hour) + ":" + TwoDigits(t.tm_min) + ":" + TwoDigits(t.tm_sec);
    out += ":  ";
    out += "\t\t</FONT></TD>\t<TD width=\"1800\" height=\"8\"><FONT size=\"2\">\n\t<FONT color=\"black\" "
           "size=\"2\">\n";
    out += row;
    out += "\t</FONT></TD>\n</TR>\n";
    return out;
}

std::string CGameLog::BuildRunBlock(const std::tm& t, const MachineDescription& m) {
    const std::string sep = Separator();
    std::string out;
    out += "\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">";
    out += sep;
    out += "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n\t\t\t\t\t"
           "<P><STRONG><FONT color=\"black\" size=\"2\">";
    // tm_mon counts from 0 and tm_year from 1900: mday 5, mon 0, year 100 gives 05.01.2000.
    out += TwoDigits(t.tm_mday) + "." + TwoDigits(t.tm_mon + 1) + "." + std::to_string(t.tm_year + 1900) + ", " +
           TwoDigits(t.tm_hour) + ":" + TwoDigits(t.tm_min);
    out += "</FONT></STRONG></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" "
           "height=\"19\"><FONT color=\"#999999\" size=\"2\">";
    out += sep;
    out += "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n\t\t\t\t\t"
           "<P><FONT color=\"black\" size=\"2\">Computername: ";
    out += m.computerName;
    out += "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
           "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">OS: ";
    out += m.os;
    out += "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
           "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Language: ";
    out += m.language;
    out += "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
           "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Processor: ";
    out += m.processor;
    out += "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
           "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Video: ";
    out += m.video;
    out += "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" height=\"1\">\n\t\t\t\t\t"
           "<P><FONT color=\"black\" size=\"2\">Memory status: ";
    out += m.memory;
    out += "\t\t\t\t\t</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" "
           "height=\"17\"><FONT color=\"#999999\" size=\"2\">";
    out += sep;
    out += "</FONT>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";
    return out;
}

// An empty function brings the default back, since Now and WriteHeader test for one before calling
// it.
void CGameLog::SetClock(std::function<std::tm()> clock) { m_clock = std::move(clock); }
void CGameLog::SetMachineDescriber(std::function<MachineDescription()> describe) {
    m_describe = std::move(describe);
}

std::tm CGameLog::Now() const {
    if (m_clock) return m_clock();
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

void CGameLog::SetPath(const std::string& path) { m_path = path; }

void CGameLog::WriteHeader() {
    std::string kept;
    std::string oldText;
    if (!m_path.empty() && ReadWholeFile(m_path, oldText)) kept = KeptPart(oldText);

    MachineDescription machine = m_describe ? m_describe() : DescribeMachine();
    m_page = Head() + kept + BuildRunBlock(Now(), machine);
    // Rows that came before there was a file belong to this run.
    for (const std::string& row : m_pending) m_page += row;
    m_pending.clear();
    // Set before the file is opened, so if writing the new page fails, later rows still find the
    // footer of the old page and go in front of it.
    m_footer = Footer();
    if (m_path.empty()) return;

    // A crash or a full disk in the middle must not cost the earlier runs: write beside, then
    // replace.
    const std::string temp = m_path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return;
    bool ok = WriteAll(f, m_page) && WriteAll(f, m_footer);
    // fclose comes first in the expression so that it runs even after a failed write; it also
    // flushes, so a full disk may show only here.
    ok = (std::fclose(f) == 0) && ok;
    // The old page stays in place until the rename succeeds; after a failure only the temporary
    // file is removed.
    if (!ok || std::rename(temp.c_str(), m_path.c_str()) != 0) std::remove(temp.c_str());
}

void CGameLog::Info(const std::string& message) { WriteRow(InfoLabel() + message); }
void CGameLog::Debug(const std::string& message) { WriteRow(DebugLabel() + message); }
void CGameLog::Error(const std::string& message) { WriteRow(ErrorLabel() + message); }
void CGameLog::Warning(const std::string& message) { WriteRow(WarningLabel() + message); }

void CGameLog::WriteRow(const std::string& row) {
    // Stamped now, so a row that waits in m_pending shows when it was logged, not when it was
    // written.
    std::string full = BuildRow(row, Now());
    if (m_path.empty()) {
        // Once the limit is reached new rows are dropped and the earliest ones stay.
        if (m_pending.size() < kMaxPendingRows) m_pending.push_back(full);
        return;
    }
    WriteRowToFile(full);
}

bool CGameLog::WriteRowToFile(const std::string& full) {
    // Opens for reading and writing without truncating, and does not create the file: if it is
    // gone, the row is lost and the result is false.
    FILE* f = std::fopen(m_path.c_str(), "r+b");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = size >= 0;
    // Overwrite the footer only where the file really ends with it; anything else (a page cut
    // short by a crash, another program's edit) keeps its text and gets the row appended.
    long footerLen = static_cast<long>(m_footer.size());
    if (ok && footerLen > 0 && size >= footerLen) {
        // For a 5000-byte file and the 70-byte footer, the tail is read from 4930. If it matches,
        // a 300-byte row goes to 4930 and the footer to 5230, giving 5300 bytes. The new text is
        // longer than what it covers, so nothing old is left behind it.
        std::string tail(m_footer.size(), '\0');
        if (std::fseek(f, size - footerLen, SEEK_SET) == 0 &&
            std::fread(&tail[0], 1, tail.size(), f) == tail.size() && tail == m_footer)
            size -= footerLen;
    }
    // Needed even when the position is already right: C requires a seek between reading and
    // writing on the same stream.
    ok = ok && std::fseek(f, size, SEEK_SET) == 0;
    ok = ok && WriteAll(f, full) && WriteAll(f, m_footer);
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

CGameLog* GetGameLog() {
    static CGameLog log;
    return &log;
}
