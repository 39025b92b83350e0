// Exceptions raised by the computations. Core never shows a message: the
// command that the user started catches these and decides what to say.
#pragma once

#include <stdexcept>
#include <string>

namespace setout {

// A text that should have been a number and is not. The message quotes the
// input, so a general error report tells the user which text was wrong.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& input);
    const std::string& input() const { return input_; }

private:
    std::string input_;
};

// A file that could not be read or written; the message carries the
// system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An arithmetic failure inside a computation (division by zero, a result
// that is not a finite number, an integration that does not settle).
class ArithmeticError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A long computation stopped at the user's request (Esc in the window that
// runs it); what() is "已取消", the text the window shows.
class Cancelled : public std::runtime_error {
public:
    Cancelled() : std::runtime_error("已取消") {}
};

}  // namespace setout

namespace setout {

// Content that cannot be used as it stands: a file or a table whose parts do
// not fit together. The message is the Chinese text for the user and names
// the element, row or point at fault.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace setout
