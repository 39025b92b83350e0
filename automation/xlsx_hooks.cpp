#include "xlsx_hooks.h"

#include <dlfcn.h>
#include <xlsxwriter.h>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

thread_local bool g_fastWriting = false;

}  // namespace

namespace setout {

FastXlsxWriting::FastXlsxWriting() { g_fastWriting = true; }
FastXlsxWriting::~FastXlsxWriting() { g_fastWriting = false; }

}  // namespace setout

// libxlsxwriter packs the sheet with zlib at its default level, which on a
// list of a million cells costs more than computing them. Our deflate streams
// start at the fastest level instead: the file is a little larger, and
// packing is several times faster.
extern "C" int deflateInit2_(z_streamp strm, int level, int method, int windowBits, int memLevel, int strategy,
                             const char* version, int streamSize) {
    using Init = int (*)(z_streamp, int, int, int, int, int, const char*, int);
    static const Init zlibInit = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "deflateInit2_"));
    if (!zlibInit) return Z_VERSION_ERROR;
    if (g_fastWriting) level = Z_BEST_SPEED;
    return zlibInit(strm, level, method, windowBits, memLevel, strategy, version, streamSize);
}

// libxlsxwriter writes each number cell of a streamed sheet with printf's
// "%.16G", the costliest step of a whole road's list. Ours writes the same
// element with the shortest text that reads back as the same double (the
// text that was typed, for a number of up to 15 digits). The library's own
// cell layout is only relied on when the library at run time is the version
// whose header we were built with; otherwise, and for every caller but ours,
// the library's writer runs.
extern "C" void _write_number_cell(lxw_worksheet* self, char* range, int32_t style_index, lxw_cell* cell) {
    using Writer = void (*)(lxw_worksheet*, char*, int32_t, lxw_cell*);
    static const Writer library = reinterpret_cast<Writer>(dlsym(RTLD_NEXT, "_write_number_cell"));
    static const bool sameLayout = std::strcmp(lxw_version(), LXW_VERSION) == 0;
    const double value = cell->u.number;
    if (!g_fastWriting || !sameLayout || !std::isfinite(value)) {
        if (library) library(self, range, style_index, cell);
        return;
    }
    if (style_index) {  // our cells have no format
        char number[32];
        *std::to_chars(number, number + sizeof number - 1, value).ptr = '\0';
        std::fprintf(self->file, "<c r=\"%s\" s=\"%d\"><v>%s</v></c>", range, static_cast<int>(style_index), number);
        return;
    }
    // "<c r="A1"><v>…</v></c>" in one write; a cell name has at most 10
    // characters and a number at most 24.
    char element[64];
    char* p = element;
    auto put = [&p](const char* text, size_t n) { p = static_cast<char*>(std::memcpy(p, text, n)) + n; };
    const size_t rangeLength = std::strlen(range);
    put("<c r=\"", 6);
    put(range, rangeLength);
    put("\"><v>", 5);
    p = std::to_chars(p, p + 32, value).ptr;
    put("</v></c>", 8);
    std::fwrite(element, 1, static_cast<size_t>(p - element), self->file);
}
