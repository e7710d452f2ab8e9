/*
 * Declares the main window, which loads the settings when made and saves them at each close
 * request.
 */
#pragma once
// The program's main window.
#include <QMainWindow>

class MDIMain : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIMain(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};
