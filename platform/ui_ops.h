#pragma once
#include <string_view>

namespace tamblor {

enum class MessageIcon { None, Error, Warning, Information };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

// Which window a message box belongs to. Application boxes have no owner and
// carry the application's name as their caption.
enum class BoxOwner { MainWindow, ActiveDialog, Application };

// What the engine asks of the user interface. Message boxes are modal and
// run a nested event loop: callers must tolerate re-entry while one is open.
class UiOps {
public:
    virtual ~UiOps() = default;
    virtual MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                     MessageButtons buttons = MessageButtons::Ok,
                                     BoxOwner owner = BoxOwner::MainWindow) = 0;
};

}  // namespace tamblor
