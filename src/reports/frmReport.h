#pragma once
// The report editor. For now a bare window that knows whether it holds unsaved work and asks before
// closing over it; the report pages come with the reports.
#include "platform/ChildWindow.h"

class frmReport : public ChildWindow {
    Q_OBJECT
public:
    frmReport();
    ~frmReport() override;

    void Load() override;
    bool QueryUnload() override;
    void Unload() override;

    // The report holds content that is not saved.
    bool UnsavedContent = false;
};
