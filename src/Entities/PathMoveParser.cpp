/*
 * Collects a path's settings and points into public fields as the XML elements are reported one by
 * one. Points are appended in document order and later settings overwrite earlier ones. Numbers
 * are stored without a range check, so code that uses the fields must allow for odd values.
 */
#include "Entities/PathMoveParser.h"

#include <cstring>
#include <sstream>

namespace {

// A text that does not convert leaves the value as it was.
template <typename T>
void ReadNumber(const char* text, T& value) {
    std::istringstream in(text);
    T read;
    // Reading through a local keeps the default, since a failed extraction may store 0. Trailing
    // text is ignored: "2.5" read into an int gives 2.
    if (in >> read) value = read;
}

}  // namespace

PathMoveParser::PathMoveParser() = default;

PathMoveParser::~PathMoveParser() = default;

bool PathMoveParser::ParseBool(const char* text) {
    if (!text) return false;
    // The match is case-sensitive: "True" falls through to the stream, which converts no letters,
    // and gives false.
    if (std::strcmp(text, "true") == 0) return true;
    if (std::strcmp(text, "false") == 0) return false;
    std::istringstream in(text);
    bool value = false;
    in >> value;
    return value;
}

void PathMoveParser::startElement(const XML_Char* name, const XML_Char** atts) {
    XMLParser::startElement(name, atts);
    if (!atts) return;
    if (std::strcmp(name, "PathMove") == 0) {
        // Names and values alternate up to a null entry, hence the step of two.
        for (int i = 0; atts[i] && atts[i + 1]; i += 2) {
            const char* key = atts[i];
            const char* value = atts[i + 1];
            if (std::strcmp(key, "PathSmoothType") == 0)
                ReadNumber(value, smoothType);
            else if (std::strcmp(key, "IsCyclic") == 0)
                cyclic = ParseBool(value);
            else if (std::strcmp(key, "ConcatenateFirstAndLast") == 0)
                joinEnds = ParseBool(value);
            else if (std::strcmp(key, "Resolution") == 0)
                ReadNumber(value, resolution);
            else if (std::strcmp(key, "Velocity") == 0)
                ReadNumber(value, velocity);
            else if (std::strcmp(key, "Acceleration") == 0)
                ReadNumber(value, acceleration);
            else if (std::strcmp(key, "PolynomialDegree") == 0)
                ReadNumber(value, order);
        }
    } else if (std::strcmp(name, "Point") == 0) {
        // x and y are the first two attributes, whatever their names.
        if (!atts[0] || !atts[1] || !atts[2] || !atts[3]) return;
        hgeVector point;
        ReadNumber(atts[1], point.x);
        ReadNumber(atts[3], point.y);
        // Nesting is not checked, so a point counts wherever its element stands.
        points.push_back(point);
    }
}

void PathMoveParser::endElement(const XML_Char* name) { XMLParser::endElement(name); }
