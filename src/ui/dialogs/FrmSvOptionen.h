#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace sv {

class TColorComboBox;
class TIntegerEdit;
class TSvSettings;

// The options dialog: edits a working copy of the settings, designs the font and
// colours, manages design templates and loads and saves configuration files. Only
// OK writes the working copy to its configuration file; the main window then reads
// that file (GetConfigurationFile) and applies it. Its components carry their names
// as objectName; the file, colour, font and message dialogs it opens go through
// ExecDialog and ShowMessageCentered, so tests answer them.
class TFrmSvOptionen final : public QDialog
{
    Q_OBJECT

public:
    // programFolder holds the predefined templates and the help pages.
    explicit TFrmSvOptionen(const QString& programFolder, QWidget* parent = nullptr);
    ~TFrmSvOptionen() override;

    // Loads path into the working settings when it differs from the current file and
    // is a configuration file (else its message is shown and nothing changes).
    void OpenConfiguration(const QString& path);
    QString GetConfigurationFile() const;
    const TSvSettings& WorkingSettings() const { return *m_settings; }

    void SettingsToControls();
    void ControlsToSettings();
    void FontToControls();
    void ColorsToControls();
    // Whether the folder field names a data folder; shows why not.
    bool CheckDataFolder();
    void SetClientName(const QString& name);
    // The client grid on the notification table of folder.
    void OpenClientTable(const QString& folder);
    void FillTemplateList();
    int FindTemplate(const QString& path) const;
    void FillCourtList();
    void CheckCourts();
    void HideCourtList();
    // With the design modified, offers to save it as a template. False when the
    // template could not be written: the dialog then stays open with its design.
    bool AskSaveDesign();
    bool DesignModified() const { return m_designModified; }
    QString SelectedLanguage() const { return m_selectedLanguage; }

    void done(int result) override;

signals:
    // The FTP check's outcome is shown.
    void FtpCheckDone();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateCommonPage(QTabWidget* pages);
    void CreateFontAndColorPage(QTabWidget* pages);
    void CreateDesignPage(QTabWidget* pages);
    void CreateOnlinePage(QTabWidget* pages);
    void CreateButtons();
    void FillLanguages();
    void AddTemplates(const QString& folder, const QString& labelId);

    void FormShow();
    void FormActivate();
    void ShowFolder();
    void ShowStylePreview();
    void ShowExamples();
    void DesignChanged();

    void edDBPathAfterDialog();
    void btnNetworkClientsClick();
    void btDisplaySettingsClick();
    void ZQDBGrid1DblClick(int row, int column);
    void spbtnCourtClick(bool down);
    void cblCourtClickCheck();
    void cbTemplateChange(int index);
    void cbbFontChange();
    void cbBoldClick(bool on);
    void cbItalicClick(bool on);
    void spSizeChange(int size);
    void btnFontDialogClick();
    // False when the template could not be written (the reason was shown).
    bool btnSaveTemplateClick();
    void edPortExit();
    void btnftpCheckClick();
    void okBtnClick();
    void loadBtnClick();
    void saveBtnClick();
    void hlpBtnClick();
    // Runs save; when it fails, shows why and returns false. The dialog keeps its edits.
    bool Saved(const std::function<void()>& save);

    QString m_programFolder;
    std::unique_ptr<TSvSettings> m_settings;
    QString m_selectedLanguage;
    bool m_designModified = false;
    // Set while an FTP check runs; the dialog sets it true when it goes, and the check
    // then ends on its own without anybody waiting for it.
    std::shared_ptr<std::atomic<bool>> m_ftpCancel;

    QTabWidget* PageControl1 = nullptr;
    QStatusBar* OptStatusBar = nullptr;

    QLineEdit* edDBPath = nullptr;
    QLabel* lbFolderPreview = nullptr;
    QLineEdit* edCLName = nullptr;
    QTableWidget* ZQDBGrid1 = nullptr;
    QSpinBox* spInterval = nullptr;
    QSpinBox* spInterval2 = nullptr;
    QCheckBox* cbDeactivateScreenSaver = nullptr;
    QCheckBox* cbStartWithDesktop = nullptr;
    QCheckBox* cbChangeView = nullptr;
    QSpinBox* SpChangeInterval = nullptr;
    QCheckBox* cbAutoScroll = nullptr;
    QSpinBox* spAutoscrollInterval = nullptr;
    QSpinBox* SpEMonitorNum = nullptr;
    QPushButton* btDisplaySettings = nullptr;
    QCheckBox* cbUseTimeTable = nullptr;
    QSpinBox* spStartMinutesBefore = nullptr;
    QLineEdit* edtCourt = nullptr;
    QToolButton* spbtnCourt = nullptr;
    QListWidget* cblCourt = nullptr;

    QComboBox* cbTemplate = nullptr;
    QFontComboBox* cbbFont = nullptr;
    QSpinBox* spSize = nullptr;
    QCheckBox* cbBold = nullptr;
    QCheckBox* cbItalic = nullptr;
    TColorComboBox* cbbFontColor = nullptr;
    TColorComboBox* cbbBackgroundColor = nullptr;
    TColorComboBox* cbbFontColorHighlighted = nullptr;
    TColorComboBox* cbbBackgroundColorHighlighted = nullptr;
    TColorComboBox* cbbFontColorCaption = nullptr;
    TColorComboBox* cbbBackgroundColorCaption = nullptr;
    QLabel* lbExampleText = nullptr;
    QLabel* lbExampleTextHighlighted = nullptr;
    QLabel* lbExampleTextCaption = nullptr;

    QComboBox* cbStyle = nullptr;
    QLabel* Image1 = nullptr;
    QComboBox* cbLanguages = nullptr;

    QLineEdit* edHost = nullptr;
    QLineEdit* edUsername = nullptr;
    QLineEdit* edPassword = nullptr;
    TIntegerEdit* edPort = nullptr;
    QLineEdit* edDefaultDirectory = nullptr;
    QCheckBox* cbFTPUpload = nullptr;
    QPushButton* btnftpCheck = nullptr;
    QLabel* lbFtpCheck = nullptr;
    QCheckBox* cbAutoUpdate = nullptr;
};

} // namespace sv
