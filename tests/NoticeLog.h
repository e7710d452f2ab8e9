#pragma once
// Records every notice of the notices object and of the workspace as one line, in the order the modules give
// them
// ("statusChanged", "bluetoothPolling on", "autoConnectPaused 3000"), for as long as it lives.
#include "core/Notices.h"
#include "data/Workspace.h"

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class NoticeLog : public QObject {
public:
    NoticeLog();

    std::vector<std::string> lines;
    QString printedText; // the text of the last printedTextReceived

    // How many lines read exactly so.
    int count(const std::string& line) const;
    void clear() { lines.clear(); }
};
