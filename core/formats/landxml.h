// LandXML 1.2 files: a road's alignment and profile read into, and written
// from, the line-element and vertical-curve tables.
//
// Read: Line, Curve (arc) and Spiral (clothoid, partial ones too) of an
// Alignment's CoordGeom; Profile/ProfAlign with PVI, ParaCurve and CircCurve.
// Points are "northing easting" (our X, Y); lengths in metres, feet or US
// survey feet; directions as azimuths clockwise from north in degrees,
// radians, grads or dd.mm.ss. Written: metres and decimal degrees.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/formats/text_grid.h"

namespace setout {

struct LandXmlImport {
    std::string name;   // the alignment's name
    TextGrid elements;  // line-element table with its header
    TextGrid profile;   // vertical-curve table with its header (no rows without a profile)
    int profileRows = 0;
    // The file's profile could not be read (its reason is among the
    // warnings): no rows, and the alignment imported all the same.
    bool profileRefused = false;
    // Geometry that does not close, profile parts skipped or doubtful
    // (a vertical curve longer than its grades allow), file features not
    // taken over, a declared encoding the bytes contradict: one Chinese
    // sentence each, naming the element.
    std::vector<std::string> warnings;
    // The alignment's station equations (StaEquation), as the station-
    // equation table (header and one row each, in the order they occur);
    // `internal` holds each one's staInternal where the file gives it. The
    // tables above stay in the file's continuous stations, with a warning
    // that the equations were not used, until UseDesignStations.
    TextGrid equations;
    std::vector<std::optional<double>> internal;
};

// Writes the tables in design stations by the imported equations (a row
// ending at an equation ends at its back station, the next starts at its
// ahead station), drops the warning that they were not used, and warns
// where a staInternal disagrees with the equations by more than 1 mm.
// Raises DataError when the equations cannot be used.
void UseDesignStations(LandXmlImport& imported);

// The text is read in the encoding its bytes show (a byte-order mark, UTF-16,
// UTF-8, else GBK), whatever the XML declaration names; a declaration that
// disagrees is among the warnings of an import. Bytes of none of these
// encodings raise DataError.

// The names of the file's alignments, in file order, for a pick list.
// Raises DataError for malformed XML.
std::vector<std::string> LandXmlAlignmentNames(const std::string& xml);

// The alignment called `name`, or the only one when `name` is empty.
// Raises DataError (in Chinese, naming the element) for malformed XML, a
// missing attribute, an element kind it does not know, a unit it does not
// know where a value in that unit is read, an element whose computed end
// misses its End (or, without End, the next Start) by more than 1 mm, or a
// name that is missing or not unique. A profile that cannot be read is left
// out with a warning instead (profileRefused).
LandXmlImport ImportLandXml(const std::string& xml, const std::string& name);
// The same from a file; raises FileError when it cannot be read.
LandXmlImport ReadLandXmlFile(const std::string& path, const std::string& name);
std::vector<std::string> ReadLandXmlNames(const std::string& path);

// The line-element table (and the vertical-curve table when given, else
// nullptr) as one LandXML 1.2 Alignment. Raises DataError naming the row
// for a cell that is no number or an element that cannot be written.
// With a station-equation table (`equations`, else nullptr) the tables hold
// design stations: they are written in continuous stations with one
// StaEquation (staBack, staAhead, staInternal) per equation.
std::string LandXmlText(const TextGrid& elements, const TextGrid* profile, const std::string& name,
                        const TextGrid* equations = nullptr);
// Writes the file whole or not at all. Raises FileError or DataError.
void WriteLandXmlFile(const std::string& path, const TextGrid& elements, const TextGrid* profile,
                      const std::string& name, const TextGrid* equations = nullptr);

}  // namespace setout
