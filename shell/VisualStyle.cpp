#include "VisualStyle.h"

#include <QApplication>
#include <QFile>

#include "DialogSeam.h"

// Outside any namespace, as the resource's initializer is declared there.
static void InitStyleResources() { Q_INIT_RESOURCE(Pelorin); }

QString VisualStyleSheet()
{
    InitStyleResources();
    QFile file(":/styles/SmokeyQuartzKamri.qss");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(file.readAll());
}

bool ApplyVisualStyle(QApplication& app)
{
    const QString sheet = VisualStyleSheet();
    if (sheet.isEmpty()) {
        ShowMessageBox(QString("\"%1\" görsel stili uygulanamadı.").arg(VisualStyleName));
        return false;
    }
    app.setStyleSheet(sheet);
    return true;
}
