#pragma once
// The program's message window: a title, an icon, a text and one to three buttons. It presents every
// General::ShowMessage request; a request made while it shows another waits in line and is shown
// after it, and every question gets its own answer.
#include "core/MessageRequest.h"
#include "platform/ChildWindow.h"

class QLabel;
class QPushButton;
class QScrollArea;
class PictureBox;

class frmError : public ChildWindow {
    Q_OBJECT
public:
    frmError();
    ~frmError() override;

    void Load() override;
    void Unload() override;

    QLabel* lblErrorTitle;
    PictureBox* picError;
    QLabel* imgError;
    QLabel* lblErrorMsg;
    // The white panel that holds the text: it scrolls a text longer than the window can grow to.
    QScrollArea* scrErrorMsg;
    QPushButton* xcmdClose;
    QPushButton* xcmdExtraKey;
    QPushButton* xcmdExtraKey2; // the second extra button, left of the extra button

    // The image of the message image list shown as the icon (over the background).
    int iconImage() const { return iconImage_; }

    // The presenter behind General::ShowMessage.
    static uint8_t Present(const General::MessageRequest& request);
    static void InstallPresenter();
    // Requests go back to the plain box (the window that showed them is gone).
    static void RemovePresenter();
    // Requests waiting for the window to be free.
    static int QueuedCount();
    // Forgets the request shown, those waiting and the answers not collected; a window still open
    // stays as it is.
    static void Reset();

    // The request this window shows (0 none).
    uint64_t requestId_ = 0;

    // The buttons from the right edge leftwards (close, extra, second extra), each at least its
    // designed width and as wide as its caption needs.
    void fitButtons();
    // The window's height to its text: the text shown whole, growing the window up to the main
    // window's area, and scrolled under a bar beyond that.
    void fitText();
    // Enter and the first focus: the first button from the left, or with `safe` the close button
    // (when shown); Escape takes the close button.
    void chooseDefault(bool safe);

private:
    void answer(uint8_t result);
    int iconImage_ = 1;
    double buttonsTop_ = 0;
};
