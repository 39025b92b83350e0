// An answer printed while it is found. A command that lists many items (a
// report of every point of a file) prints its list as each item is known,
// instead of building a document of every item first; RunCommand then ends
// the same object with the members the command returns, or with those of
// its failure ({"points":[…],"error":"…"}), so stdout is always one JSON
// object.
#pragma once

#include <string>
#include <string_view>

namespace setout::cli {

class AnswerStream {
public:
    // Prints `{"<key>":[`: the answer's first member, a list.
    void BeginList(const char* key);
    // One item of the list, an object; its members are kept until
    // EndItem, so that an item refused midway leaves nothing printed.
    void BeginItem();
    void Number(const char* key, double value);  // raises CliFailure (输入数据错误) when not finite
    void Integer(const char* key, long long value);
    void Text(const char* key, std::string_view value);
    void Bool(const char* key, bool value);
    void Null(const char* key);
    void EndItem();

    bool started() const { return started_; }
    // Closes the list if it is open and prints what is kept; the members
    // that follow are RunCommand's.
    void EndList();

private:
    void Key(const char* key);
    void Flush();
    std::string out_;   // printed items not yet written
    std::string item_;  // the item being made
    bool started_ = false, listOpen_ = false, firstItem_ = true;
};

// The answer of this run of the command line.
AnswerStream& StreamedAnswer();

}  // namespace setout::cli
