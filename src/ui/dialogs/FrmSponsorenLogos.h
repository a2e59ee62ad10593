#pragma once

#include <functional>

#include <QDialog>
#include <QStringList>

#include "data/SelvanDB.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace sv {

// The sponsor-logo editor: the divisions of the event, and the logo files assigned to
// the selected one, added, changed and removed in the logo table.
class TFrmSponsorenLogos final : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSponsorenLogos(QWidget* parent = nullptr);
    ~TFrmSponsorenLogos() override;

    QTableWidget* StringGrid1 = nullptr;
    QLabel* Image1 = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnEdit = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnClose = nullptr;
    QPushButton* hlpBtn = nullptr;

    // The picture dialog (several files or one) and the two message boxes; tests
    // answer them in place of a person.
    std::function<QStringList(bool multiple)> ChoosePictures;
    std::function<void(const QString& text)> Inform;
    std::function<bool(const QString& question)> Confirm;
    // The help page hlpBtn opens.
    QString HelpFile;

    void SetDBPath(const QString& folder);
    void SetVaNr(const QString& VNR);

    void StringGrid1SelectCell(int row);
    // The logo row under the cursor (DBGrid1's current row).
    void SelectLogo(int row);
    void BtnNewClick();
    void BtnEditClick();
    void BtnDeleteClick();

    QString SelectedPRNR() const { return m_PRNR; }
    QString SelectedABTLG() const { return m_ABTLG; }
    // BMPVIEWER of the current logo row; empty when there is none.
    QString CurrentFile() const;

    // Longest path the logo table holds.
    static constexpr int MaxPathLength = 70;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ChangeInfos();
    void TableAfterScroll();
    void FillLogoGrid();
    void SetFilter();
    bool PathFits(const QString& path);
    // Runs one change of the logo table; a failed write is reported and leaves the
    // table as it was. False when it failed.
    bool Write(const std::function<void()>& change);

    QString m_dbPath;
    QString m_VNR;
    QString m_PRNR;
    QString m_ABTLG;
    TSelvanTable m_table;
    TSelvanQuery m_divisions;
    TSelvanQuery m_titles;
};

} // namespace sv
