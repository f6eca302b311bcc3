#pragma once
// A command a feature plugs into the main window, tied to the object that
// carries it out: once that object is destroyed the command is empty.

#include <QObject>
#include <QPointer>
#include <functional>

namespace tolvi {

class Command {
public:
    Command() = default;
    Command(const QObject* receiver, std::function<void()> call)
        : receiver_(receiver), call_(std::move(call)) {}

    explicit operator bool() const { return receiver_ && call_; }
    void operator()() const {
        if (*this)
            call_();
    }

private:
    QPointer<const QObject> receiver_;
    std::function<void()> call_;
};

} // namespace tolvi
