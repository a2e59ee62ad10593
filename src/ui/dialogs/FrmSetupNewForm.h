#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace sv {

// The page offering a newer version with its change notes.
class TFrmSetupNewForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSetupNewForm(QWidget* parent = nullptr);

    // Nobody may be at an unattended display: the page cancels itself after seconds,
    // counting down on its cancel button.
    void CloseAfter(int seconds);

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* btPrevious = nullptr;
    QPushButton* btNext = nullptr;
    QPushButton* btCancel = nullptr;

private:
    void CountDown();

    QTimer* m_countDown = nullptr;
    int m_secondsLeft = 0;
};

} // namespace sv
