#include "gbk.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "errors.h"

namespace setout {

namespace {

std::string Convert(std::string_view in, const char* to, const char* from, const char* failure) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw FileError(std::string("iconv: ") + from + " -> " + to);
    std::unique_ptr<void, int (*)(iconv_t)> guard(cd, iconv_close);
    std::string out;
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    size_t used = 0;
    while (true) {
        char* outPtr = out.data() + used;
        size_t outLeft = out.size() - used;
        size_t rc = iconv(cd, inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
        used = out.size() - outLeft;
        if (rc != static_cast<size_t>(-1)) {
            if (inLeft == 0) break;
            continue;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        throw FileError(failure);
    }
    out.resize(used);
    return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    // GB18030 reads every GBK file the same way and never fails on its
    // four-byte forms.
    return Convert(gbk, "UTF-8", "GB18030", "文件内容不是GBK编码的文本");
}

std::string Utf8ToGbk(std::string_view utf8) {
    return Convert(utf8, "GBK", "UTF-8", "表中含有GBK编码无法保存的字符");
}

}  // namespace setout
