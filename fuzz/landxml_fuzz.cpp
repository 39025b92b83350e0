// LandXML files: the alignment names and the import of each give tables or a
// DataError; an imported alignment is written as LandXML again and that
// reads back with as many elements. An alignment with station equations is
// also taken in design stations, and written and read back with them.
#include "core/alignment/alignment.h"
#include "core/errors.h"
#include "core/formats/landxml.h"
#include "fuzz_support.h"

using namespace setout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(fuzz::Bytes(data, size));
    std::vector<std::string> names;
    try {
        names = LandXmlAlignmentNames(xml);
    } catch (const DataError&) {
        return 0;
    }
    names.emplace_back();  // the only alignment, by its empty name
    for (const std::string& name : names) {
        LandXmlImport in;
        try {
            in = ImportLandXml(xml, name);
        } catch (const DataError&) {
            continue;
        }
        if (in.equations.rowCount() > 1) {
            try {
                LandXmlImport designed = in;
                UseDesignStations(designed);
                const std::string text = LandXmlText(designed.elements, nullptr, designed.name, &designed.equations);
                LandXmlImport again = ImportLandXml(text, "");
                UseDesignStations(again);
                fuzz::Check(again.equations.rowCount() == designed.equations.rowCount(),
                            "exported equations read back");
            } catch (const DataError&) {
            } catch (const ConversionError&) {}
        }
        std::string written;
        try {
            written = LandXmlText(in.elements, in.profileRows > 0 ? &in.profile : nullptr, in.name);
        } catch (const DataError&) {
            continue;
        }
        try {
            LandXmlImport again = ImportLandXml(written, "");
            fuzz::Check(CountElementRows(again.elements) == CountElementRows(in.elements),
                        "an exported alignment reads back with its elements");
        } catch (const DataError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            fuzz::Fail("an exported alignment reads back");
        }
    }
    return 0;
}
