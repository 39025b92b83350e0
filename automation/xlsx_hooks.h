// Faster paths through libxlsxwriter for the workbooks we write. The library
// reaches zlib and its own cell writers through dynamic symbols, so the
// definitions in xlsx_hooks.cpp take those calls; they take the faster path
// only on a thread that is writing one of our workbooks and pass every other
// call on unchanged.
#pragma once

namespace setout {

// While alive, this thread's workbook writing takes the faster paths.
class FastXlsxWriting {
public:
    FastXlsxWriting();
    ~FastXlsxWriting();
    FastXlsxWriting(const FastXlsxWriting&) = delete;
    FastXlsxWriting& operator=(const FastXlsxWriting&) = delete;
};

}  // namespace setout
