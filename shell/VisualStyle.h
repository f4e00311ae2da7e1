#pragma once
// The visual style "Smokey Quartz Kamri", a style sheet carried in the
// program's resources. When it cannot be applied the user is told and the
// program goes on in the standard look.

#include <QString>

class QApplication;

constexpr const char* VisualStyleName = "Smokey Quartz Kamri";

// The style sheet's text; empty when the resource is missing.
QString VisualStyleSheet();
bool ApplyVisualStyle(QApplication& app);
