#pragma once
// Shared set-up of the record dialog tests: a loaded data set in a temporary
// folder (so closing a dialog can save), the small school in the lists, every
// dialog answered through the seam, and helpers that drive a dialog as the
// user would.

// Before any Qt header: the fixture has members named like Qt's keywords.
#include "SmallSchool.h"
#include "DataSetFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogScript.h"
#include "IOFiles.h"
#include "RecordEditForm.h"
#include "RecordForm.h"
#include "WarningForm.h"

class RecordsTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        CreateWarningForm();
        IO.LoadAll(); // an empty data set, so the dialogs may save
    }

    void TearDown() override
    {
        script.Clear();
        DataSetFixture::TearDown();
    }

    // The small school in the lists, keeping the loaded data-set list.
    static void SmallSchool() { BuildSmallSchoolKeepingDataSets(); }

    // Shows the dialog (running its activation) and makes it the active window.
    static void Open(QDialog& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        form.activateWindow();
        QApplication::processEvents();
    }

    static void Close(QDialog& form)
    {
        if (form.isVisible()) form.done(2);
    }

    // Sets the entry fields as if typed (combos by their text).
    static void SetFields(const std::vector<QWidget*>& fields, const std::vector<std::string>& texts)
    {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const QString t = QString::fromStdString(i < texts.size() ? texts[i] : std::string());
            if (auto* e = qobject_cast<QLineEdit*>(fields[i]))
                e->setText(t);
            else if (auto* c = qobject_cast<QComboBox*>(fields[i]))
                c->setEditText(t);
        }
    }

    static std::vector<std::string> GridNames(TRecordForm& form, int col)
    {
        std::vector<std::string> out;
        for (int r = 1; r <= form.View().HasRows; ++r) out.push_back(ViewCellText(form.View(), r, col).toStdString());
        return out;
    }

    // Types the text key by key, Turkish letters too, as a keyboard would send it.
    static void Type(QWidget* w, const QString& text)
    {
        for (const QChar ch : text) {
            const int key = ch.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &release);
        }
    }

    static int SelectedRow(TRecordForm& form) { return form.View().Row(); }

    // The edit dialog of the list answers through its handler: it is shown, handled and closed.
    void OnEdit(const QString& name, std::function<void(TRecordEditForm&)> act)
    {
        script.OnForm(name, [act](QDialog& d) {
            auto& f = static_cast<TRecordEditForm&>(d);
            Open(f);
            act(f);
            const int r = f.isVisible() ? mrNone : f.result();
            if (f.isVisible()) f.done(mrCancel);
            return r;
        });
    }

    TDialogScript script;
};
