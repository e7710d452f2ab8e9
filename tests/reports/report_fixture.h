#pragma once
// Shared set-up of the report tests: every module in its start state, numbered texts, a main window
// for the pop-up menus and the tools panel, a user who answers the message window from a queue and
// a file dialog that answers with a queued path.
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow/ResetAll.h"
#include "platform/CommonDialog.h"
#include "platform/Forms.h"
#include "reports/Report.h"
#include "reports/ReportShared.h"
#include "reports/frmReport.h"

#include <QApplication>
#include <QMouseEvent>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace ReportTest {

// A mouse event on a control, at `px` pixels of it, as the windowing system delivers it.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint px, Qt::MouseButton button,
                      Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(px), QPointF(w->mapToGlobal(px)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
// A left-button drag on a control: hovered at `from` first (unless `hover` is false), pressed there,
// moved by each step of `path` in turn, released at the end; all in pixels of the control.
inline void Drag(QWidget* w, QPoint from, std::initializer_list<QPoint> path, bool hover = true) {
    if (hover) SendMouse(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QPoint at = from;
    for (const QPoint by : path) {
        at += by;
        SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        // As large as on a common desktop: the editor and the panel stand where their geometry puts them.
        main->resize(1200, 900);
        main->show(); // the editor is a child window of it, shown as the user sees it
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            asked.push_back(r);
            if (!r.wait) return uint8_t{0};
            if (answers.empty()) return uint8_t{1};
            const uint8_t answer = answers.front();
            answers.pop_front();
            return answer;
        });
        answerWithFiles();
    }
    // Answers each file dialog with the next of `files` (an empty name: cancelled).
    void answerWithFiles() {
        CommonDialog::SetHandler([this](const CommonDialog::Request& r) {
            dialogs.push_back(r);
            CommonDialog::Result result;
            if (!files.empty()) {
                result.fileName = files.front();
                result.accepted = !result.fileName.isEmpty();
                files.pop_front();
            }
            return result;
        });
    }
    void TearDown() override {
        if (frmReport* editor = Forms::find<frmReport>()) delete editor;
        main.reset();
        General::SetMessagePresenter({});
        CommonDialog::SetHandler({});
    }

    frmReport* open() { return Forms::get<frmReport>(Workspace::get(), Report::get()); }

    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
    std::deque<uint8_t> answers; // 1 close button, 2 extra button; none left: 1
    std::vector<General::MessageRequest> asked;
    std::deque<QString> files; // the dialog's answers; an empty one cancels
    std::vector<CommonDialog::Request> dialogs;
};

} // namespace ReportTest
