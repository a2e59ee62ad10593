#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;

namespace sv {

// The main window's left panel with two logo pictures of the current division.
class TLogoPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit TLogoPanel(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;

    // The first logo into the first picture, the third (not the second) into the second;
    // with fewer logos a picture keeps what it showed. Throws when a file cannot be loaded.
    void ShowLogos(const QStringList& files);
    // The file each picture shows; empty when none.
    QString File1() const { return m_file1; }
    QString File2() const { return m_file2; }

    static constexpr QSize PictureSize{169, 105};

private:
    static void Load(QLabel* picture, const QString& file);

    QString m_file1;
    QString m_file2;
};

} // namespace sv
