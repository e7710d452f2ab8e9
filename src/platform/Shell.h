#pragma once
// Opening a document with the desktop's program for its kind (a PDF with the PDF viewer).
#include <QString>
#include <functional>

namespace Shell {

// Opens file (a name inside folder) with its associated program; false when the desktop refused at
// once. The desktop's opener (xdg-open) answers later: when it ends with a failure ("no method
// available": no program takes the file) or cannot be started, failed is called then, from the
// event loop.
bool Open(const QString& file, const QString& folder, std::function<void()> failed = {});

// Replaces the opening (tests record it); an empty handler puts back the desktop's.
using OpenHandler = std::function<bool(const QString& file, const QString& folder)>;
void SetHandler(OpenHandler handler);

// Opens a web page in the desktop's browser. Only an http or https address is opened; any other
// (a file, a program, another scheme) is refused. False when refused or the desktop failed.
bool OpenWebPage(const QString& address);

// Replaces the browser (tests record the address); an empty handler puts back the desktop's.
using WebHandler = std::function<bool(const QString& address)>;
void SetWebHandler(WebHandler handler);

} // namespace Shell
