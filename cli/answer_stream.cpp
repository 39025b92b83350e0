#include "answer_stream.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "cli_support.h"
#include "core/messages.h"

namespace setout::cli {

namespace {

constexpr size_t kFlushBytes = 1 << 16;

// A text that JSON takes as it stands: printable ASCII without quotes or
// backslashes. Anything else is escaped (and bytes that are not UTF-8
// replaced) as every other answer is.
bool Plain(std::string_view s) {
    for (char c : s)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    return true;
}

}  // namespace

void AnswerStream::BeginList(const char* key) {
    started_ = listOpen_ = true;
    out_ += "{\"";
    out_ += key;
    out_ += "\":[";
}

void AnswerStream::BeginItem() { item_ = firstItem_ ? "{" : ",{"; }

void AnswerStream::Key(const char* key) {
    if (item_.back() != '{') item_ += ',';
    item_ += '"';
    item_ += key;
    item_ += "\":";
}

void AnswerStream::Number(const char* key, double value) {
    if (!std::isfinite(value)) throw CliFailure{1, Json{{"error", msg::kInputDataError}}};
    Key(key);
    // The shortest digits that read back as the value; a whole number keeps
    // its ".0" as every other answer prints it.
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    item_.append(buf, end);
    if (std::string_view(buf, static_cast<size_t>(end - buf)).find_first_of(".e") == std::string_view::npos)
        item_ += ".0";
}

void AnswerStream::Integer(const char* key, long long value) {
    Key(key);
    char buf[24];
    item_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void AnswerStream::Text(const char* key, std::string_view value) {
    Key(key);
    if (Plain(value)) {
        item_ += '"';
        item_ += value;
        item_ += '"';
    } else {
        item_ += JsonText(Json(std::string(value)));
    }
}

void AnswerStream::Bool(const char* key, bool value) {
    Key(key);
    item_ += value ? "true" : "false";
}

void AnswerStream::Null(const char* key) {
    Key(key);
    item_ += "null";
}

void AnswerStream::EndItem() {
    item_ += '}';
    out_ += item_;
    firstItem_ = false;
    if (out_.size() >= kFlushBytes) Flush();
}

void AnswerStream::EndList() {
    if (listOpen_) out_ += ']';
    listOpen_ = false;
    Flush();
}

void AnswerStream::Flush() {
    std::fwrite(out_.data(), 1, out_.size(), stdout);
    out_.clear();
}

AnswerStream& StreamedAnswer() {
    static AnswerStream stream;
    return stream;
}

}  // namespace setout::cli
