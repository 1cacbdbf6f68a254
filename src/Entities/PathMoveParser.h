// Reads a path description: a "PathMove" element with the path's settings as attributes and
// "Point" elements whose first two attributes, whatever their names, are x and y.
#pragma once

#include <vector>

#include "Framework/Engine/hgeVector.h"
#include "Framework/XMLParser.h"

class PathMoveParser : public TessikFramework::XMLParser {
public:
    // A setting the description leaves out (or whose text does not convert) keeps these values.
    PathMoveParser();
    ~PathMoveParser() override;

    void startElement(const XML_Char* name, const XML_Char** atts) override;
    void endElement(const XML_Char* name) override;

    // "true" and "false", else the stream conversion ("1", "0"); false when nothing converts.
    static bool ParseBool(const char* text);

    std::vector<hgeVector> points;
    int smoothType = 0;
    bool cyclic = false;
    bool joinEnds = false;
    int resolution = 64;
    float velocity = 0;
    float acceleration = 0;
    int order = 4;
};
