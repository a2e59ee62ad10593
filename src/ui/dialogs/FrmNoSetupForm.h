#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace sv {

// The page telling that the program is up to date.
class TFrmNoSetupForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmNoSetupForm(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btPrevious = nullptr;
    QPushButton* btFinish = nullptr;
    QPushButton* btCancel = nullptr;
};

} // namespace sv
