#include "automation/dxf/dxf_groups.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/errors.h"

namespace setout::drawing {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

DxfError::DxfError(size_t line, const std::string& message) : FileError(message), line_(line) {}

void FailAt(size_t line, const std::string& what) {
    throw DxfError(line, "DXF文件第" + std::to_string(line) + "行读取出错：" + what);
}

bool GroupReader::readLine(std::string_view& out) {
    if (pos_ >= s_.size()) return false;
    const char* start = s_.data() + pos_;
    const void* nl = std::memchr(start, '\n', s_.size() - pos_);
    size_t len = nl ? static_cast<const char*>(nl) - start : s_.size() - pos_;
    out = std::string_view(start, len);
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    pos_ += len + 1;
    ++line_;
    return true;
}

bool GroupReader::read(Group& g) {
    constexpr size_t kGroupsBetweenProgress = 1 << 16;
    if (progress_ && ++groups_ % kGroupsBetweenProgress == 0 &&
        !progress_(static_cast<double>(pos_) / static_cast<double>(s_.size())))
        throw Cancelled();
    std::string_view codeText;
    if (!readLine(codeText)) return false;
    g.line = line_;
    std::string_view t = Trim(codeText);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), g.code);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        FailAt(line_, "应为组码(整数)，读到的不是，文件不是文本格式的DXF或已损坏");
    if (!readLine(g.value)) FailAt(line_ + 1, "文件在组码之后中断，文件不完整");
    return true;
}

bool GroupReader::next(Group& g) {
    if (peeked_) {
        peeked_ = false;
        g = ahead_;
        return true;
    }
    return read(g);
}

bool GroupReader::peek(Group& g) {
    if (!peeked_) {
        if (!read(ahead_)) return false;
        peeked_ = true;
    }
    g = ahead_;
    return true;
}

void GroupReader::expectStart(const char* word) {
    Group g;
    if (!next(g)) FailAt(line_ + 1, "文件在此中断，文件不完整");
    if (g.code != 0 || Trim(g.value) != word) FailAt(g.line, std::string("此处应为 0/") + word);
}

double GroupReader::real(const Group& g) const {
    std::string_view t = Trim(g.value);
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        FailAt(g.line + 1, "组码" + std::to_string(g.code) + "的数值无效");
    return v;
}

int GroupReader::integer(const Group& g) const {
    std::string_view t = Trim(g.value);
    long long v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Some writers put reals into integer groups.
    double value = ec == std::errc() && end == t.data() + t.size() && !t.empty() ? static_cast<double>(v) : real(g);
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        FailAt(g.line + 1, "组码" + std::to_string(g.code) + "的数值无效");
    return static_cast<int>(value);
}

}  // namespace setout::drawing
