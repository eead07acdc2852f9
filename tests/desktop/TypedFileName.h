#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

// A file dialog's answer typed into its file name box, as a user types it;
// the test then accepts the dialog. QFileDialog::selectFile fills the box
// only while the box does not have the keyboard focus (so as not to undo
// what is being typed), and whether the dialog has been activated and has
// focused the box by the time a probe acts depends on the order of events:
// then the dialog stayed open, or took the name it had proposed. Once it
// has read the folder, it also selects its proposed name again.
inline void TypeFileName(QFileDialog& dialog, const QString& file)
{
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(file);
}
