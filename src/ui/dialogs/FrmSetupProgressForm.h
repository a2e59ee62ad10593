#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace sv {

class TAutoUpdate;

// The download window of one update: shown while the setup program comes and until
// the user finishes or cancels; the other windows take no input meanwhile but go
// on showing the show.
class TFrmSetupProgressForm final : public QDialog
{
    Q_OBJECT

public:
    TFrmSetupProgressForm(TAutoUpdate& update, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* btBack = nullptr;
    QPushButton* btfinish = nullptr;
    QPushButton* btCancel = nullptr;

protected:
    // The close button cancels, as long as the download is not finished.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Start(const QString& text);
    void WorkBegin(qint64 expected);
    void Work(qint64 received);

    TAutoUpdate& m_update;
    // Large downloads are shown in kilobytes, for the bar counts in int.
    qint64 m_unit = 1;
};

} // namespace sv
